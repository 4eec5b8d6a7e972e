// A data source over a variable of a language context, or over one element of an array
// variable, named by a runtime variable token (kinds 9 and 42).
#pragma once

#include "language/engine/arguments/VDataSource.h"
#include "language/values/arrays/VarDef.h"

namespace q7 {

class VDBLanguageContext;

class VDataSource_variable : public VDataSource {
 public:
  // Null when the token names no variable.
  static VDataSource_variable* Create(VDBLanguageContext* context, const champoper_runtime* token,
                                      unsigned options);

  uint8_t GetValueKind() override;
  int GetValue(champvar& out) override;
  // A whole variable follows the assignment rules of its table (a frozen kind converts);
  // an element converts into the array's element kind.
  int SetValue(champvar& value) override;

 private:
  VDataSource_variable(VDBLanguageContext* context, const vardef& variable, uint32_t owner, unsigned options)
      : VDataSource(options), fContext(context), fVariable(variable), fOwner(owner) {}
  bool _IsElement() const { return fVariable.fIndex >= 0; }
  champvar* _Storage();

  VDBLanguageContext* fContext;
  vardef fVariable;
  uint32_t fOwner;
};

}  // namespace q7
