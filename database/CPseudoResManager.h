// The structure resource manager: keeps the open resource containers chained in a search
// order (the most recently opened first, from the current container down to the oldest),
// finds a resource across the chain, and numbers every container in a process-wide file
// table. One global manager serves the running application (Global()); component and
// library databases build managers of their own.
//
// Locks: the manager's lock is taken before a container's, never the other way round.
// The manager does not own its containers: whoever opens one closes and destroys it.
#pragma once

#include <memory>
#include <vector>

#include "database/CPseudoResContainer.h"
#include "platform/bedrock/tasks/VCriticalSection.h"

namespace vkit { class CDBQ7Base; }

namespace q7 {

class IQ7RequestChannel;
class CPseudoResDBQ7;
class CPseudoResFile;

// Chooses, and may replace, what Clone copies (the structure converter's filter).
class IResourceFilter {
 public:
  virtual ~IResourceFilter() = default;
  // data may be replaced, type changed; clear goOn to stop the copy; false skips it.
  virtual bool Filter(vkit::OsType type, vkit::sLONG id, bool crypted, std::vector<uint8_t>& data,
                      vkit::OsType& typeToWrite, bool& goOn) = 0;
};

class CPseudoResManager {
 public:
  CPseudoResManager() = default;
  ~CPseudoResManager() = default;
  CPseudoResManager(const CPseudoResManager&) = delete;
  CPseudoResManager& operator=(const CPseudoResManager&) = delete;

  // The application's manager (g_resManager), made on first use or by InitManager.
  static CPseudoResManager& Global();
  static void InitManager() { (void)Global(); }
  // The global manager's current container (null when none); setting it makes a container
  // current without chaining it (the opening sequence chains with AddResFile).
  static CPseudoResContainer* GetCurrentContainer();
  static void SetCurrentContainer(CPseudoResContainer* container);

  // --- chain
  void AddResFile(CPseudoResContainer* container);
  void SetCurFile(CPseudoResContainer* container);  // only when chained
  CPseudoResContainer* GetCurFile() const;
  void SetDBResFalse(CPseudoResContainer* container);  // the structure container, kind 'BAS5'
  CPseudoResContainer* GetStructureContainer() const;
  void RemoveFile(CPseudoResContainer* container);
  void ResFileCreated(CPseudoResContainer* container);
  void ResFileClosed(CPseudoResContainer* container);

  // --- process-wide file table
  static CPseudoResContainer* FindFileByID(vkit::sWORD fileID);
  static vkit::sWORD RegisterResContainer(CPseudoResContainer* container);
  static void UnregisterResContainer(CPseudoResContainer* container);

  // --- searches along the chain
  // The first container's data; *outError (may be null) the last code (-5 none found).
  bool GetResData(vkit::OsType type, vkit::sLONG id, std::vector<uint8_t>& outData, vkit::sWORD* outError = nullptr) const;
  vkit::sLONG GetResID(vkit::OsType type, const vkit::VString& name) const;
  vkit::sWORD GetResName(vkit::OsType type, vkit::sLONG id, vkit::VString& outName) const;
  vkit::sWORD SetResName(vkit::OsType type, vkit::sLONG id, const vkit::VString& name);
  vkit::sLONG GetResSize(vkit::OsType type, vkit::sLONG id) const;
  CPseudoResContainer* FindID(vkit::OsType type, vkit::sLONG id) const;
  vkit::sWORD GetResStamp(vkit::OsType type, vkit::sLONG id, vkit::uLONG& outStamp) const;
  bool GetResModificationTime(vkit::OsType type, vkit::sLONG id, vkit::VTime& outTime) const;
  vkit::sWORD RemoveResource(vkit::OsType type, vkit::sLONG id);
  // On the current container: -4 without one.
  vkit::sWORD AddResData(vkit::OsType type, vkit::sLONG id, const void* data, vkit::VSize size);
  vkit::sLONG CountRes(vkit::OsType type) const;
  bool GetResIDList(vkit::OsType type, std::vector<vkit::sLONG>& outIDs) const;

  // --- opening
  // The resource container of a structure file (the engine's structure base of base when
  // given, else the file opened or created by path); null on failure.
  std::unique_ptr<CPseudoResDBQ7> OpenDBQ7(const std::string& path, vkit::CDBQ7Base* base, bool readOnly);
  // A legacy resource file, read-only; *outError (may be null) gets the result.
  std::unique_ptr<CPseudoResFile> OpenLegacyFile(const std::string& path, vkit::sWORD* outError);
  // Request 11: asks the server for the file IDs of the structure's resource file and of its
  // companion. 0 with structure ID 0 when the server serves none; the request's error
  // otherwise. Making the client cache container over them waits for the client cache.
  static vkit::VError OpenFileOnServer(IQ7RequestChannel* channel, vkit::sWORD& outStructureFileID,
                                       vkit::sWORD& outCustomFileID);

  // Copies every resource of source into destination (emptied first) through the filter
  // (may be null). False when a source resource cannot be read (after an alert) or the
  // filter stopped the copy.
  static bool Clone(CPseudoResContainer& destination, const CPseudoResContainer& source, IResourceFilter* filter);

 private:
  template <typename F>
  void _ForChain(F&& f) const;  // f(container) answers true to stop

  mutable vkit::VCriticalSection fLock;
  CPseudoResContainer* fCurrent = nullptr;
  CPseudoResContainer* fHead = nullptr;
  CPseudoResContainer* fStructure = nullptr;
  std::vector<CPseudoResContainer*> fCreated;
};

// --- resource-change notifications, per process
using ResChangedProc = void (*)(vkit::uLONG type, vkit::sLONG id, vkit::sWORD code);
// Registers the callback for the type for the current process (a registration of the same
// type and callback moves to the current process).
void AddListener(vkit::OsType type, ResChangedProc callback);
void DelListener(vkit::OsType type, ResChangedProc callback);
// Posts the change to every live process listening to the type (after the container's
// lock is released).
void NotifyResChanged(vkit::OsType type, vkit::sLONG id, vkit::sWORD code);
// Delivers the current process's pending notifications (the idle step).
void CheckResMessages();
// A closing process: drops every registration of it.
void DeinitResMessages(vkit::sLONG processNumber);

}  // namespace q7
