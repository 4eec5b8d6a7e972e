// A legacy resource file of an older version (signatures 'DDUV', 'DDUX', 'DDUY'; 'DDUW'
// read as 'DDUX'; 'DDUU' too old): a 48-byte header, a resource map of 20-byte entries
// per type, data blocks ('DF', type, ID, then the data) in 64-byte units, and the names
// in the file's own 'NAM#' 128. Files come in either byte order; a file whose signature
// reads natively is native, the other is converted as it is read.
//
// Every count and position is checked against the file before anything is read or
// allocated: a map or name table that reaches past its end is refused, never read beyond.
// The container reads; it is opened read-only (the manager's OpenLegacyFile).
#pragma once

#include <cstdio>
#include <map>
#include <mutex>

#include "database/CPseudoResContainer.h"

namespace q7 {

class CPseudoResFile : public CPseudoResContainer {
 public:
  static constexpr vkit::uLONG kScrambled = 0x0800;
  static constexpr vkit::uLONG kScrambleKey2 = 0x0400;

  CPseudoResFile(const std::string& path, bool readOnly, CPseudoResManager* manager);
  // Over the bytes of a file held in memory (read-only).
  CPseudoResFile(std::vector<uint8_t> bytes, CPseudoResManager* manager);
  ~CPseudoResFile() override;

  // Opens and reads the map: 0; -36 the file cannot be opened or the map lies outside
  // it; -2 a count that cannot be; -1 an unknown signature; 4 a format too old. A file
  // shorter than its header opens with no resources.
  vkit::sWORD Init(bool addToChain, bool showAll);
  vkit::sWORD GetLastError() const { return fLastError; }
  vkit::uLONG GetSignature() const { return fSignature; }

  bool GetRes(vkit::OsType type, vkit::sWORD id, std::vector<uint8_t>& outData) const override;
  vkit::VError AddRes(vkit::OsType type, vkit::sWORD id, const void* data, vkit::VSize size) override;
  bool GetResData(vkit::OsType type, vkit::sLONG id, std::vector<uint8_t>& outData) const override;
  vkit::sWORD AddResData(vkit::OsType type, vkit::sLONG id, const void* data, vkit::VSize size) override;
  vkit::sWORD GetResBytes(vkit::OsType type, vkit::sLONG id, std::vector<uint8_t>& outData) const override;
  vkit::sLONG GetResID(vkit::OsType type, const vkit::VString& name) const override;
  vkit::sWORD GetResName(vkit::OsType type, vkit::sLONG id, vkit::VString& outName) const override;
  vkit::sWORD GetResIDList(vkit::OsType type, std::vector<vkit::sLONG>& outIDs) const override;
  bool GetTypeList(std::vector<vkit::uLONG>& outTypes) const override;
  vkit::sLONG GetResSize(vkit::OsType type, vkit::sLONG id) const override;
  vkit::uLONG GetIndTyp(vkit::sWORD index) const override;
  vkit::sLONG CompteTypes() const override { return vkit::sLONG(fTypes.size()); }
  bool FindID(vkit::OsType type, vkit::sLONG id) const override { return _Find(type, id) != nullptr; }
  vkit::sWORD GetResStamp(vkit::OsType type, vkit::sLONG id, vkit::uLONG& outStamp) const override;
  bool GetResModificationTime(vkit::OsType type, vkit::sLONG id, vkit::VTime& outTime) const override;
  vkit::sLONG CountRes(vkit::OsType type) const override;
  vkit::sLONG CountRes() const override;
  vkit::sWORD GetIndResAttributes(vkit::OsType type, vkit::sWORD index, vkit::sLONG& outID) const override;
  void Close(bool save) override;

  // The scrambling of data marked 0x0800 (its own inverse), keyed by the stamp.
  static void Scramble(uint8_t* data, size_t size, vkit::uLONG stamp, bool secondKey);

 private:
  struct Entry {
    vkit::uLONG fPosition = 0, fLength = 0, fStamp = 0;
    vkit::uWORD fAttributes = 0;
    vkit::sWORD fID = 0;
  };
  struct TypeRecord {
    vkit::uLONG fType = 0;
    std::vector<Entry> fEntries;
  };
  const Entry* _Find(vkit::uLONG type, vkit::sLONG id) const;
  const TypeRecord* _FindType(vkit::uLONG type) const;
  bool _Visible(const Entry& e) const { return fShowAll || !(e.fAttributes & kScrambled); }
  bool _ReadAt(vkit::uLONG8 position, void* out, size_t size) const;
  vkit::sWORD _LoadNames() const;

  FILE* fFile = nullptr;
  mutable std::mutex fFileLock;  // one seek-and-read at a time (readers on several tasks)
  bool fInMemory = false;
  std::vector<uint8_t> fMemory;
  vkit::uLONG8 fFileSize = 0;
  vkit::uLONG fSignature = vkit::FourCC("DDUX");
  bool fShowAll = true;
  mutable vkit::sWORD fLastError = 0;
  std::vector<TypeRecord> fTypes;
  mutable bool fNamesLoaded = false;
  mutable std::map<std::pair<vkit::uLONG, vkit::sWORD>, vkit::VString> fNames;
};

}  // namespace q7
