// An ordered set of open classic resource files searched as one: lookups try the files
// from the last added to the first, so that later files override earlier ones. Every
// operation saves the current file, makes each file of the chain current in turn and
// restores the saved file before it returns. Files added with close set are the chain's:
// closed when removed or when the chain goes.
#pragma once

#include <string>
#include <vector>

#include "database/resources/VMacResourceMgr.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VResourceChain : public vkit::VRefCountedObject {
 public:
  ~VResourceChain() override;

  // Appends the file unless it is -1 or already in the chain (which keeps its first flag).
  void AddRef(vkit::sWORD ref, bool close);
  bool GoodRef(vkit::sWORD ref, bool* outClose = nullptr) const;
  // Removes the file from the chain (closing it when it is the chain's).
  void CloseResFile(vkit::sWORD ref);

  MacResHandle GetResource(vkit::uLONG type, vkit::sWORD id) const;
  MacResHandle GetNamedResource(vkit::uLONG type, const std::string& macRomanName) const;
  MacResHandle GetIndResource(vkit::uLONG type, vkit::sWORD index) const;  // 1-based over the chain
  vkit::sWORD CountResources(vkit::uLONG type) const;
  vkit::sWORD CountTypes() const;
  // Types counted over the files from the first added to the last.
  void GetIndType(vkit::uLONG* outType, vkit::sWORD index) const;
  // The item of a 'STR#' list as a length-prefixed Mac Roman string (empty when none).
  void GetIndString(uint8_t dest[256], vkit::sWORD listID, vkit::sWORD index) const;
  // The item as text; false when there is none.
  bool GetIndString(vkit::VString& outText, vkit::sWORD listID, vkit::sWORD index) const;
  // Every item of a 'STR#' list; false when no file has it.
  bool GetStringList(vkit::sWORD listID, std::vector<vkit::VString>& outTexts) const;

  // One file (falling back to the whole chain when it is not in the chain).
  vkit::sWORD CountTypes(vkit::sWORD ref) const;
  vkit::sWORD CountResources(vkit::sWORD ref, vkit::uLONG type) const;
  void GetIndType(vkit::sWORD ref, vkit::uLONG* outType, vkit::sWORD index) const;
  MacResHandle GetResource(vkit::sWORD ref, vkit::uLONG type, vkit::sWORD id) const;
  MacResHandle GetIndResource(vkit::sWORD ref, vkit::uLONG type, vkit::sWORD index) const;

  // -1 stands for the last added file; the platform's error (files are read-only).
  vkit::sWORD RemoveResource(vkit::sWORD ref, MacResHandle handle);
  vkit::sWORD GetResInfo(MacResHandle handle, vkit::sWORD* outID, vkit::uLONG* outType, std::string* outName) const;
  void ReleaseResource(MacResHandle handle) const { VMacResourceMgr::Get().ReleaseResource(handle); }

 private:
  struct Entry {
    vkit::sWORD fRef;
    bool fClose;
  };
  // Calls f with each file made current, newest first (or oldest first), until it
  // answers true; the current file is restored.
  template <class F>
  bool _ForEach(bool newestFirst, F&& f) const;

  std::vector<Entry> fEntries;
};

}  // namespace q7
