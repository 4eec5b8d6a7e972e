// The running program: its command line, its run (Run), its exit status, its name and
// version texts, and its folders by four-character kind (VProcessFolders).
//
// Run calls, in order: DoParseCommandLine with a parser over the program's arguments,
// then DoRun, then DoQuit, and returns the exit status. A parse result of 2 (the help or
// the version was printed) ends the run at once with status 0; any other non-zero result
// (an error the parser already reported) ends it with status 1. In both cases neither
// DoRun nor DoQuit is called. DoRun sets the status it wants (SetExitStatus; 0 unless set).
// One process object exists at a time (Get).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/application/VProcessFolders.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/cmdline/VCommandLineParser.h"
#include "platform/bedrock/files/VFile.h"

namespace vkit {

class VProcess : public VObject {
 public:
  VProcess();
  ~VProcess() override;
  VProcess(const VProcess&) = delete;
  VProcess& operator=(const VProcess&) = delete;

  // The process object, or none.
  static VProcess* Get();
  // The folder of a kind for the process object, or for the running program when there
  // is none (retained; none for an unknown kind).
  static VFolder* RetainProcessFolder(OsType kind);

  // The program's arguments (argv[0] first), kept for the command-line parser.
  void SetCommandLine(int argc, const char* const* argv);
  void SetCommandLine(std::vector<VString> argumentsWithoutProgram);
  const std::vector<VString>& GetArguments() const { return fArguments; }

  // Prepares the process; options are free for the program. False stops the launch.
  bool Init(uLONG options);
  bool IsInitialized() const { return fInitialized; }
  sLONG Run();

  void SetExitStatus(sLONG status) { fExitStatus = status; }
  sLONG GetExitStatus() const { return fExitStatus; }

  // Names and version: "Q7" and the build's version unless changed.
  const VString& GetProductName() const { return fProductName; }
  void SetProductName(const VString& name) { fProductName = name; }
  const VString& GetVersion() const { return fVersion; }
  void SetVersion(const VString& version) { fVersion = version; }
  sLONG GetChangeListNumber() const { return fChangeListNumber; }
  void SetChangeListNumber(sLONG number) { fChangeListNumber = number; }

  // Folders of the program by kind (see VProcessFolders); files in them.
  virtual VFolder* RetainFolder(OsType kind) const;
  // The file of that name in the folder of kind, when it exists; else none.
  VFile* RetainFile(OsType kind, const VString& name) const;
  const VString& GetExecutablePath() const { return GetFolders().GetExecutablePath(); }
  // Where the folders are looked up (tests place the program elsewhere).
  void SetFolders(const VProcessFolders& folders);
  const VProcessFolders& GetFolders() const;

 protected:
  virtual bool DoInit(uLONG options) { return true; }
  // Declares the options and parses; 0 goes on, 2 ends (status 0), other values end
  // (status 1). The default parses with no option declared.
  virtual sLONG DoParseCommandLine(VCommandLineParser& parser) { return parser.Parse(); }
  virtual void DoRun() {}
  virtual void DoQuit() {}

 private:
  std::vector<VString> fArguments;
  bool fInitialized = false;
  sLONG fExitStatus = 0;
  VString fProductName;
  VString fVersion;
  sLONG fChangeListNumber = 0;
  std::unique_ptr<VProcessFolders> fFolders;
};

}  // namespace vkit
