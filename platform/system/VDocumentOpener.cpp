#include "platform/system/VDocumentOpener.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/system/VProcessLauncher.h"

namespace vkit {

namespace {

std::mutex sMutex;
VString* sOpener = nullptr;  // never freed: read by detached threads until the end

VString GetOpener() {
  std::lock_guard lock(sMutex);
  return sOpener ? *sOpener : VString("xdg-open");
}

VError Open(const VString& inTarget) {
  auto launcher = std::make_unique<VProcessLauncher>();
  launcher->AddArgument(GetOpener());
  launcher->AddArgument(inTarget);
  launcher->SetRedirectStandardInput(false);
  launcher->SetRedirectStandardOutput(false);
  launcher->SetRedirectStandardError(false);
  VError err = launcher->Start();
  if (err != VE_OK) return err;
  // The opener may run as long as the application it starts: it is collected in the
  // background so that it leaves no zombie, and the caller does not wait for it.
  std::thread([l = std::move(launcher)] { l->Wait(-1); }).detach();
  return VE_OK;
}

}  // namespace

VError VDocumentOpener::OpenFile(const VString& inPath) {
  std::error_code ec;
  std::filesystem::path path(inPath.ToUTF8());
  if (inPath.IsEmpty() || !std::filesystem::exists(path, ec)) return ThrowError(VE_FILE_NOT_FOUND, inPath);
  return Open(VString(std::filesystem::absolute(path, ec).string()));
}

VError VDocumentOpener::OpenURL(const VString& inURL) {
  if (inURL.IsEmpty() || inURL[0] == u'-') return ThrowError(VE_INVALID_PARAMETER, inURL);
  return Open(inURL);
}

void VDocumentOpener::SetOpenerProgram(const VString& inProgram) {
  std::lock_guard lock(sMutex);
  if (!sOpener) sOpener = new VString;
  *sOpener = inProgram;
}

}  // namespace vkit
