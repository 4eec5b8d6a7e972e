// A language pointer: to a variable (possibly one element of an array, possibly a local
// variable of a given call or a variable of another process), to a table or to a field
// (possibly through legacy subtables). Pointers never change after creation; every
// Create... returns a new reference that the caller releases.
#pragma once

#include "language/values/arrays/RuntimeTokenKinds.h"
#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {
class VJSONObject;
}

namespace q7 {

class ILanguageContext;
class VDBQ7TableProxy;

// Runtime token records handed to and read from tokenized code (the '*' variable
// pointer token is the largest: 16 bytes of fields, then a 256-byte name).
constexpr int kRuntimeTokenSize = 272;
constexpr uint8_t kTokenPointer = '*';
constexpr uint8_t kTokenField = 3;

class VQ7Pointer : public vkit::VRefCountedObject {
 public:
  // Variable pointers.
  static VQ7Pointer* CreateVariablePointer(uint8_t scope, const uint8_t* tokenName, sLONG index1, sLONG index2,
                                           ILanguageContext* context);
  static VQ7Pointer* CreateVariablePointer(uint8_t scope, const vkit::VString& name, sLONG index1, sLONG index2,
                                           ILanguageContext* context);
  static VQ7Pointer* CreateVariablePointerWithStackFrame(uint8_t scope, const uint8_t* tokenName, sLONG index1,
                                                         sLONG index2, uint32_t owner);
  // Table and field pointers.
  static VQ7Pointer* CreateTablePointer(VDBQ7TableProxy* table);
  static VQ7Pointer* CreateFieldPointer(VDBQ7TableProxy* table, sWORD field);
  static VQ7Pointer* CreateFieldPointer(const uint8_t* fieldToken);
  // From runtime tokens ('*', 9 or 3) and from the legacy record.
  static VQ7Pointer* CreateFromToken(const uint8_t* token);
  static VQ7Pointer* CreateFromLegacy(const void* record);

  // The pointer object of a language cell (kind 40), or none.
  static const VQ7Pointer* FromCell(const champvar& cv);

  bool IsVariable() const { return fIsVariable; }
  uint8_t GetScope() const { return fScope; }
  sLONG GetIndex1() const { return fIndex1; }
  sLONG GetIndex2() const { return fIndex2; }
  uint32_t GetOwner() const { return fOwner; }
  const uint8_t* GetTokenName() const { return fName; }
  sWORD GetTableNo() const { return fTable; }
  sWORD GetFieldNo() const { return fField; }
  sWORD GetPathLength() const { return fPathLength; }
  sWORD GetPathStep(int i) const { return fPath[i]; }
  // A name of at least five bytes whose first byte is below 8: only a context names it.
  bool IsCompiledReference() const { return fName[0] >= 5 && fName[1] < 8; }

  // token: kRuntimeTokenSize bytes.
  void ConvertToToken(uint8_t* token) const;
  // record: 42 bytes; a name longer than 31 bytes gives the nil record.
  void GetLegacyPointer(void* record) const;

  bool ResolveVariablePointer(ILanguageContext* context, uint8_t* outScope, vkit::VString* outName,
                              sLONG* outIndex1, sLONG* outIndex2, uint32_t* outOwner) const;
  // The token name cut to size - 1 bytes (as a Pascal string).
  bool ResolveVariablePointer(uint8_t* outScope, uint8_t* outName, sLONG size, sLONG* outIndex1, sLONG* outIndex2,
                              uint32_t* outOwner) const;
  vkit::VRefPtr<VQ7Pointer> RetainBasePointer() const;
  bool ResolveFieldPointer(VDBQ7TableProxy** outTable, sWORD* outField) const;
  bool ResolveFieldPointer(uint8_t* outFieldToken) const;

  // "->$count{3}", "->[Invoices]Total", "n/a" for an unresolvable variable.
  void ToString(ILanguageContext* context, vkit::VString& out, bool withArrow) const;
  static void ToString(const VQ7Pointer* pointer, ILanguageContext* context, vkit::VString& out);

  // A variable pointer from the text of a variable reference, made by the context (none
  // without one). None with error 0 for an empty text, 77 for a text that is no variable
  // reference, -108 when the text cannot be tokenized.
  static VQ7Pointer* CreateFromString(ILanguageContext* context, const vkit::VString& text, sWORD* outError);

  static bool Equal(ILanguageContext* context, const VQ7Pointer* a, const VQ7Pointer* b);

  // A JSON object standing for the pointer of a legacy record (a new reference).
  static vkit::VJSONObject* CreateJSONObject(const void* record);
  // A JSON object over this pointer (a new reference).
  vkit::VJSONObject* CreateJSONObject() const;
  static const VQ7Pointer* CastJSONObject(const vkit::VJSONObject* object);

 private:
  VQ7Pointer() = default;
  ~VQ7Pointer() override = default;

  bool fIsVariable = false;
  uint8_t fScope = 0;
  sLONG fIndex1 = -1;
  sLONG fIndex2 = -1;
  uint32_t fOwner = 0;
  uint8_t fName[256] = {};
  sWORD fTable = 0;
  sWORD fField = 0;
  sWORD fPathLength = 0;
  sWORD fPath[5] = {};
};

}  // namespace q7
