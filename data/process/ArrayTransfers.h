// The two pending transfers of a process between arrays and a selection: the commands add
// (array, field) entries over one or several calls, then perform the transfer and clear
// the entries. An array that cannot feed its field is refused when added and again when
// performed (52, 72 or 73); arrays of different sizes stop the transfer (74).
#pragma once

#include <vector>

#include "data/VDBQ7TableProxy.h"
#include "language/engine/arguments/VDataSource.h"

namespace q7 {

class VDBLanguageContext;

// Language errors of the transfers.
constexpr sWORD kErrQ7_ArrayCannotFeedField = 52;
constexpr sWORD kErrQ7_ArrayCannotFeedPointerField = 72;
constexpr sWORD kErrQ7_ArrayCannotFeedNumber = 73;
constexpr sWORD kErrQ7_ArraySizesDiffer = 74;
constexpr sWORD kErrQ7_OutOfMemory = -108;

class VArrayTransferSettings : public vkit::VObject {
 public:
  ~VArrayTransferSettings() override { Clear(); }
  void Clear() { fEntries.clear(); }
  size_t Count() const { return fEntries.size(); }

 protected:
  struct Entry {
    vkit::VRefPtr<VDataSource> fSource;
    VDBQ7TableProxy* fTable;
    sWORD fField;
  };
  std::vector<Entry> fEntries;
};

class VArrayToSelectionSettings : public VArrayTransferSettings {
 public:
  // 0, or the error that refuses the entry (nothing is added then).
  sWORD Add(VDataSource* source, VDBQ7TableProxy* table, sWORD field);
  static sWORD CheckSourceAndField(VDataSource* source, VDBQ7TableProxy* table, sWORD field);
  // The arrays of the first entry's table into its selection (entries of other tables are
  // left out); an error is raised in the running method and the result is false.
  bool Perform(VDBLanguageContext* language, bool firstOption, bool secondOption);
};

class VSelectionToArraySettings : public VArrayTransferSettings {
 public:
  sWORD Add(VDataSource* source, VDBQ7TableProxy* table, sWORD field);
  // The records at positions from..to (1-based, to -1: the last) of the first entry's
  // table's selection into the arrays (field 0: the record numbers).
  bool Perform(VDBLanguageContext* language, sLONG from, sLONG to);
};

}  // namespace q7
