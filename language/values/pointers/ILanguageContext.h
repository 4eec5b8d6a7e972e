// What the value layer asks of a language context: variable names in their portable
// (flattened) form, pointers to variables, the storage of a variable, the date setting
// of JSON forms, the collator and the named formats of the database. The engine's contexts implement it;
// the value layer never owns one.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace vkit {
class VCollator;
}

namespace q7 {

class VQ7Pointer;
class VQ7Variables;
struct NamedFormats;

// Variable scopes.
constexpr uint8_t kScopeLocal = 0;
constexpr uint8_t kScopeProcess = 1;
constexpr uint8_t kScopeInterprocess = 2;

class ILanguageContext {
 public:
  virtual ~ILanguageContext() = default;

  // The identifier that travels with references to process and interprocess variables.
  virtual uint32_t GetOwnerID() const = 0;
  // Dates in JSON forms are local midnights (true) or universal ones.
  virtual bool IsLocalDates() const = 0;
  // The collator of the database's language root (never none).
  virtual const vkit::VCollator* GetCollator() const = 0;
  // The database's named entry filters and formats and its separator setting, valid while
  // the context runs; none when the database gives none (named formats then show as no
  // format).
  virtual const NamedFormats* GetNamedFormats() const { return nullptr; }

  // A new pointer (a reference for the caller) to a variable of this context; none for
  // an empty name.
  virtual VQ7Pointer* CreateVariablePointer(uint8_t scope, const uint8_t* tokenName, sLONG index1,
                                            sLONG index2) = 0;
  // The variable's name as a token name (length byte and bytes) into buffer, cut to size.
  virtual bool ResolveVariableName(const uint8_t* tokenName, uint8_t scope, uint32_t owner, uint8_t* buffer,
                                   sLONG size) = 0;
  // The scope byte and the name as a short string; the length is name length + 2. False
  // when that exceeds the buffer size.
  virtual bool FlattenVariableName(uint8_t scope, const uint8_t* tokenName, bool swap, uint8_t* buffer, sLONG size,
                                   sLONG* outLength) = 0;
  // Reads that form back: fails (scope 1, empty name) unless count is at least 3, the
  // scope byte below 4 and the name fits in nameSize bytes (length byte included).
  virtual bool UnflattenVariableName(const uint8_t* bytes, sLONG count, sLONG* outConsumed, uint8_t* outScope,
                                     uint8_t* outName, sLONG nameSize, bool swap) = 0;

  // The variable's storage cell, or none.
  virtual champvar* GetVariableValue(uint8_t scope, const uint8_t* tokenName, uint32_t owner) = 0;
  // The context that holds the variable, or none.
  virtual ILanguageContext* GetVariableContext(uint8_t scope, const uint8_t* tokenName, uint32_t owner) = 0;
  // Assigns a value to a variable (creating it when missing); 0 or a value-layer error.
  virtual int SetVariable(uint8_t scope, const uint8_t* tokenName, uint32_t owner, champvar& value,
                          unsigned flags) = 0;
};

}  // namespace q7
