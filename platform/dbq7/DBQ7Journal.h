// The journal of a data file: an append-only file of the committed operations, so that a
// data file can be brought up to date after a crash or rebuilt from a backup.
//
// Form: a 32-byte header ("Q7JOURNL", version u32, reserved u32, the data link UUID),
// then entries: u32 'JENT', u32 payload size, u32 CRC-32 of the payload, payload.
// A payload is one committed transaction: u64 entry number, u32 operation count, then the
// operations (u8 kind, i32 table, i64 record number, and for a save: u16 field count and per
// field i16 number, u8 storage, the value). Numbers are little-endian. A torn entry at the end
// (a crash during the append) is cut off when the journal is opened.
#pragma once

#include <string>
#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/dbq7/DBQ7Types.h"
#include "platform/dbq7/DBQ7Values.h"

namespace vkit {

class DBQ7Journal {
 public:
  enum OpKind : uint8_t { kOpCreateData = 1, kOpSaveRecord = 2, kOpDeleteRecord = 3, kOpTruncateTable = 4 };

  struct Operation {
    OpKind fKind = kOpCreateData;
    sLONG fTable = 0;
    sLONG8 fRecord = 0;
    std::vector<std::pair<sWORD, VValueSinglePtr>> fFields;  // values of the storage classes
  };
  struct Entry {
    uLONG8 fNumber = 0;
    std::vector<Operation> fOps;
  };

  DBQ7Journal() = default;
  ~DBQ7Journal() { Close(); }
  DBQ7Journal(const DBQ7Journal&) = delete;
  DBQ7Journal& operator=(const DBQ7Journal&) = delete;

  // Creates a new journal with its first entry (number 1, kind "data created").
  VError Create(const std::string& path, const VUUID& link, bool sync);
  // Opens an existing journal for reading and appending: checks the header, reads every
  // complete entry's number and cuts a torn tail. Errors: 1287 missing, 1177 not a journal.
  VError Open(const std::string& path, bool forAppend, bool sync);
  void Close();
  bool IsOpen() const { return fFd >= 0; }
  const VUUID& GetLink() const { return fLink; }
  const std::string& GetPath() const { return fPath; }
  uLONG8 GetLastEntryNumber() const { return fLastNumber; }
  uint8_t GetFirstOperationKind() const { return fFirstKind; }

  // Appends one entry (the number is the next one); returns the size before, for Undo.
  VError Append(const std::vector<std::string>& encodedOps, uLONG8& outNumber, sLONG8& outPreviousSize);
  void UndoAppend(sLONG8 previousSize, uLONG8 previousNumber);
  // Reads every entry whose number is above `after`.
  VError ReadEntries(uLONG8 after, std::vector<Entry>& out) const;

  static void EncodeSave(std::string& out, sLONG table, sLONG8 record, const std::vector<VValueSinglePtr>& values);
  static void EncodeDelete(std::string& out, sLONG table, sLONG8 record);
  static void EncodeTruncate(std::string& out, sLONG table);

 private:
  VError _Scan(bool truncateTail);

  int fFd = -1;
  std::string fPath;
  VUUID fLink;
  uLONG8 fLastNumber = 0;
  uint8_t fFirstKind = 0;
  bool fSync = true;
  sLONG8 fSize = 0;
};

}  // namespace vkit
