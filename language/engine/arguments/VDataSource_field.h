// A data source over a field of the current record of its table, read and written
// through the interpreter's services (the layer that holds records).
#pragma once

#include "language/engine/arguments/VDataSource.h"

namespace q7 {

class VDBLanguageContext;

class VDataSource_field : public VDataSource {
 public:
  VDataSource_field(VDBLanguageContext* context, sWORD table, sWORD field, unsigned options)
      : VDataSource(options), fContext(context), fTable(table), fField(field) {}
  uint8_t GetValueKind() override;
  int GetValue(champvar& out) override;
  int SetValue(champvar& value) override;
  sWORD GetTableNo() const { return fTable; }
  sWORD GetFieldNo() const { return fField; }

 private:
  VDBLanguageContext* fContext;
  sWORD fTable;
  sWORD fField;
};

}  // namespace q7
