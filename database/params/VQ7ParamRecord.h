// The parameters record of a structure: resource 'PRQ7' ID 0 (ID 1 keeps the previous
// version, refreshed at every write). A 94-byte header (guard 4444, table count,
// structure version, project form list ID, title flag, form-ID repair marker) and one
// 24-byte entry per table (owner group, trigger method, form list ID). Bytes nobody names
// are carried unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

class CPseudoResContainer;

class VQ7ParamRecord {
 public:
  static constexpr vkit::uLONG kType = 0x50525137;  // 'PRQ7'
  static constexpr uint16_t kGuard = 4444;
  static constexpr size_t kHeaderSize = 94;
  static constexpr size_t kEntrySize = 24;

  VQ7ParamRecord() = default;
  explicit VQ7ParamRecord(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) {}
  // A record of no table: 94 zero bytes with the guard (the dialogs database's).
  static VQ7ParamRecord MakeEmpty();
  static bool IsSound(const std::vector<uint8_t>& bytes);

  bool IsSound() const { return IsSound(fBytes); }
  const std::vector<uint8_t>& GetBytes() const { return fBytes; }
  std::vector<uint8_t>& GetBytes() { return fBytes; }

  // Header fields; 0 on a record too short to hold them.
  uint16_t GetGuard() const;
  void SetGuard(uint16_t guard);
  vkit::sWORD GetTableCount() const;
  vkit::sLONG GetVersion() const;
  void SetVersion(vkit::sLONG version);
  vkit::uLONG GetProjectFormListID() const;
  void SetProjectFormListID(vkit::uLONG id);
  bool GetTitleFlag() const;
  uint8_t GetFormIDRepairMarker() const;
  void SetFormIDRepairMarker(uint8_t marker);

  // Entries of table 1 to the table count (0 outside, and setting does nothing there).
  vkit::sLONG GetTableOwner(vkit::sLONG table) const;
  void SetTableOwner(vkit::sLONG table, vkit::sLONG group);
  vkit::sLONG GetTriggerMethodID(vkit::sLONG table) const;
  void SetTriggerMethodID(vkit::sLONG table, vkit::sLONG methodID);
  vkit::uLONG GetTableFormListID(vkit::sLONG table) const;
  void SetTableFormListID(vkit::sLONG table, vkit::uLONG id);
  // Grows the record to n tables (new entries zero) when it has fewer; whether it grew.
  bool GrowToTables(vkit::sLONG n);

 private:
  bool _HasEntry(vkit::sLONG table) const;
  size_t _Entry(vkit::sLONG table) const { return kHeaderSize + size_t(table - 1) * kEntrySize; }
  vkit::sLONG _Long(size_t at) const;
  void _SetLong(size_t at, vkit::sLONG v);

  std::vector<uint8_t> fBytes;
};

// The damage check with fallback: a sound record passes. Otherwise the previous version
// (ID 1) of the container, when sound, replaces it after the user agreed (the record takes
// its bytes and is written back as ID 0). Every refusal shows its alert and throws
// VE_DB_PARAMETERS_DAMAGED; the record is then left as it was.
bool CheckPRQ7(CPseudoResContainer* container, VQ7ParamRecord& record);
// Reads ID 0 from the container; with check, runs the damage check on it. False when the
// record is missing (check off) or the check fails.
bool LoadPRQ7(CPseudoResContainer* container, VQ7ParamRecord& record, bool check);
// Writes the record as ID 1 (the safety copy), then as ID 0. A record whose guard was
// overwritten in memory writes nothing and shows its alert. False when nothing or not
// everything was written.
bool WritePRQ7(CPseudoResContainer* container, const VQ7ParamRecord& record);

}  // namespace q7
