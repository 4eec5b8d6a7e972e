// The criteria of a sort: at most 30, each a field of a table, an order and a text (the
// formula or name a criterion may carry).
#pragma once

#include <vector>

#include "data/VDBQ7TableProxy.h"

namespace q7 {

class VSortLines {
 public:
  static constexpr size_t kMaxLines = 30;

  struct Line {
    vkit::VRefPtr<VDBQ7TableProxy> fTable;
    vkit::sWORD fField = 0;
    bool fAscending = true;
    vkit::VString fText;
  };

  // False (nothing added) for a full list, no table or no field.
  bool AddField(VDBQ7TableProxy* table, vkit::sWORD field, bool ascending, const vkit::VString& text) {
    if (fLines.size() >= kMaxLines || !table || field == 0) return false;
    fLines.push_back(Line{vkit::VRefPtr<VDBQ7TableProxy>(table), field, ascending, text});
    return true;
  }
  size_t GetCount() const { return fLines.size(); }
  const Line& GetLine(size_t i) const { return fLines.at(i); }
  void Clear() { fLines.clear(); }

 private:
  std::vector<Line> fLines;
};

}  // namespace q7
