// Fixtures of the folder and settings tests: a temporary folder, environment variables set
// for a scope, and a database made of a structure file, a data file and settings.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/settings/IQ7ShellDatabase.h"
#include "platform/application/VPreferences.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7test {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> sCount{0};
    fPath = fs::temp_directory_path() / ("q7_settings_" + std::to_string(::getpid()) + "_" + std::to_string(sCount++));
    fs::remove_all(fPath);
    fs::create_directories(fPath);
  }
  ~TempDir() { fs::remove_all(fPath); }
  const fs::path& Path() const { return fPath; }
  std::string Sub(const std::string& relative) const { return (fPath / relative).string(); }
  void Write(const std::string& relative, const std::string& content) const {
    fs::create_directories((fPath / relative).parent_path());
    std::ofstream(fPath / relative, std::ios::binary) << content;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(fPath / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  fs::path fPath;
};

// Sets (or unsets, with no value) an environment variable for a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : fName(name) {
    if (const char* old = std::getenv(name)) fOld = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (fOld) ::setenv(fName.c_str(), fOld->c_str(), 1);
    else ::unsetenv(fName.c_str());
  }

 private:
  std::string fName;
  std::optional<std::string> fOld;
};

// A local database: "<folder>/<name>.Q7B" and, when given, a data file.
class FakeShellDatabase : public q7::IQ7ShellDatabase {
 public:
  FakeShellDatabase(std::string structure, std::string data = std::string())
      : fStructure(std::move(structure)), fData(std::move(data)) {}
  void GetName(vkit::VString& out, bool withoutExtension) const override {
    out = vkit::VString(fs::path(fStructure).filename().c_str());
    if (withoutExtension) out = vkit::VString(fs::path(fStructure).stem().c_str());
  }
  bool GetStructureFilePath(vkit::VFilePath& out) const override {
    if (fStructure.empty()) return false;
    out.FromFullPath(vkit::VString(fStructure.c_str()), vkit::FPS_POSIX);
    return true;
  }
  bool GetDataFilePath(vkit::VFilePath& out) const override {
    if (fData.empty()) return false;
    out.FromFullPath(vkit::VString(fData.c_str()), vkit::FPS_POSIX);
    return true;
  }
  bool IsRemote() const override { return fRemote; }
  bool IsComponent() const override { return fHost != nullptr; }
  IQ7ShellDatabase* GetHostDatabase() override { return fHost ? fHost : this; }
  IQ7ShellDatabase* GetHostDatabase_application() override { return fHost ? fHost : this; }
  bool IsDialQ7() const override { return fDialogs; }
  vkit::VPreferences* GetSettings() const override { return fSettings.Get(); }
  vkit::VPreferences* GetStructureSettings() const override { return fSettings.Get(); }
  bool HasParameters() const override { return fVersion != 0; }
  vkit::sLONG GetStructureVersion() const override { return fVersion; }
  bool WithDotSyntax() const override { return fDotSyntax; }
  bool WithUnicodeLanguage() const override { return fUnicode; }
  void SetPrefRTOL(vkit::sLONG value) override { fRTOL = value; }

  std::string fStructure, fData;
  bool fRemote = false, fDialogs = false, fDotSyntax = true, fUnicode = true;
  IQ7ShellDatabase* fHost = nullptr;
  vkit::VRefPtr<vkit::VPreferences> fSettings;
  vkit::sLONG fVersion = 0;
  vkit::sLONG fRTOL = -1;
};

// Installs a running application database for a scope.
class ScopedRunningDatabase {
 public:
  explicit ScopedRunningDatabase(q7::IQ7ShellDatabase* db) : fOld(q7::GetRunningShellDatabase()) {
    q7::SetRunningShellDatabase(db);
  }
  ~ScopedRunningDatabase() { q7::SetRunningShellDatabase(fOld); }

 private:
  q7::IQ7ShellDatabase* fOld;
};

// Runs a shell command and gives its output; status receives the exit status.
inline std::string RunCommand(const std::string& command, int* outStatus = nullptr) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int status = ::pclose(pipe);
  if (outStatus) *outStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}
inline bool HaveTool(const char* tool) {
  int status = 0;
  RunCommand(std::string("command -v ") + tool + " >/dev/null 2>&1", &status);
  return status == 0;
}

inline std::string PathOf(const vkit::VFolder* folder) {
  if (!folder) return "<none>";
  vkit::VString s;
  folder->GetPath(s, vkit::FPS_POSIX);
  return s.ToUTF8();
}

}  // namespace q7test
