#include "platform/application/VProcess.h"

#include <atomic>

#ifndef Q7_VERSION_TEXT
#define Q7_VERSION_TEXT "0.0.0"
#endif

namespace vkit {

namespace {

std::atomic<VProcess*> gProcess{nullptr};

}  // namespace

VProcess::VProcess() : fProductName("Q7"), fVersion(Q7_VERSION_TEXT) {
  VProcess* expected = nullptr;
  gProcess.compare_exchange_strong(expected, this);
}

VProcess::~VProcess() {
  VProcess* expected = this;
  gProcess.compare_exchange_strong(expected, nullptr);
}

VProcess* VProcess::Get() { return gProcess.load(); }

VFolder* VProcess::RetainProcessFolder(OsType kind) {
  if (VProcess* p = Get()) return p->RetainFolder(kind);
  return VProcessFolders::GetForCurrentProcess().RetainFolder(kind);
}

void VProcess::SetCommandLine(int argc, const char* const* argv) {
  fArguments.clear();
  for (int i = 1; i < argc && argv; ++i) fArguments.emplace_back(argv[i]);
}

void VProcess::SetCommandLine(std::vector<VString> argumentsWithoutProgram) {
  fArguments = std::move(argumentsWithoutProgram);
}

bool VProcess::Init(uLONG options) {
  fInitialized = DoInit(options);
  return fInitialized;
}

sLONG VProcess::Run() {
  VCommandLineParser parser(fArguments);
  sLONG parsed = DoParseCommandLine(parser);
  if (parsed == VCommandLineParser::kHelpShown) {
    SetExitStatus(0);
    return fExitStatus;
  }
  if (parsed != 0) {
    SetExitStatus(1);
    return fExitStatus;
  }
  DoRun();
  DoQuit();
  return fExitStatus;
}

void VProcess::SetFolders(const VProcessFolders& folders) { fFolders = std::make_unique<VProcessFolders>(folders); }

const VProcessFolders& VProcess::GetFolders() const {
  return fFolders ? *fFolders : VProcessFolders::GetForCurrentProcess();
}

VFolder* VProcess::RetainFolder(OsType kind) const { return GetFolders().RetainFolder(kind); }

VFile* VProcess::RetainFile(OsType kind, const VString& name) const {
  if (name.IsEmpty() || name.FindUniChar('/') > 0 || name.EqualToUSASCIICString("..")) return nullptr;
  VRefPtr<VFolder> folder = AdoptRef(RetainFolder(kind));
  if (!folder) return nullptr;
  VFile* file = folder->RetainRelativeFile(name);
  if (file && !file->Exists()) ReleaseRefCountable(&file);
  return file;
}

}  // namespace vkit
