// The variables of one scope (a method call's locals, a process's variables or a
// database's interprocess variables). Names spelled as declared are found through a hash
// index without converting them; other spellings the collator takes as equal are found
// by a search of the tree sorted under the collator, which also adds a variable in
// logarithmic time. A table is ordered under one collator: the first one it is given.
#pragma once

#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {
class VCollator;
}

namespace q7 {

class VQ7Variables;

// The record that the language context and compiled storage read and change in place.
struct AttributedValue {
  uint16_t fAttributes;  // bit 15 dimmed, bit 14 kind frozen
  uint32_t fStamp;
  champvar fValue;
};
constexpr uint16_t kAttrDimmed = 0x8000;
constexpr uint16_t kAttrFrozen = 0x4000;

class VQ7Variable : public vkit::VObject {
 public:
  ~VQ7Variable() override;
  const vkit::VString& GetName() const { return fName; }
  // The token name in the owner's buffer; throws std::out_of_range for "$" names.
  const uint8_t* GetTokenString() const;
  AttributedValue& GetRecord() { return fSeparate ? *fSeparate : fInline; }
  const AttributedValue& GetRecord() const { return fSeparate ? *fSeparate : fInline; }
  // Stores a value (its contents taken over, the previous ones not freed); false when the
  // record could not move to its separate block.
  bool ReplaceValue(const champvar* value, bool force, const bool* dimmed, const uint32_t* stamp);

 private:
  friend class VQ7Variables;
  VQ7Variable(VQ7Variables* owner, const vkit::VString& name, size_t tokenOffset)
      : fOwner(owner), fName(name), fTokenOffset(tokenOffset) {}
  VQ7Variables* fOwner;
  vkit::VString fName;
  size_t fTokenOffset;
  AttributedValue fInline{};
  std::unique_ptr<AttributedValue> fSeparate;  // fixed-length strings keep their record apart
};

class VQ7Variables : public vkit::VRefCountedObject {
 public:
  explicit VQ7Variables(bool unicode) : fUnicode(unicode), fShape(NextShape()) {}

  bool IsUnicode() const { return fUnicode; }

  bool GetValue(const vkit::VCollator& collator, const uint8_t* name, champvar* outValue = nullptr,
                bool* outFrozen = nullptr, bool* outDimmed = nullptr, uint32_t* outStamp = nullptr);
  AttributedValue* GetVariableAttributedValue(const vkit::VCollator& collator, const uint8_t* name);
  // 0, -1 (no variable and no value), -3, or the assignment's error.
  int SetValue(const vkit::VCollator& collator, const uint8_t* name, champvar* value, unsigned flags,
               const bool* dimmed = nullptr, const uint32_t* stamp = nullptr);
  int ReplaceValue(const vkit::VCollator& collator, const uint8_t* name, champvar* value,
                   const bool* dimmed = nullptr, const uint32_t* stamp = nullptr);
  // 0, -3 or -5 (a kind the table cannot declare).
  int DefineVariable(const vkit::VCollator& collator, const uint8_t* name, uint8_t kind, sWORD fixedLength);
  void GetVariableNames(std::vector<vkit::VString>& outNames) const;
  void RemoveVariablesWithPrefix(const vkit::VCollator& collator, const vkit::VString& prefix);

  static bool IsDifferentCV(const champvar& current, const champvar& value);

  // Changes whenever a variable is added or removed or a record moves, and is never the
  // same for two tables: a record's address found by name stays good while it is unchanged.
  uint64_t GetShape() const { return fShape; }

  // No variable was ever added: the table is as new.
  bool IsUnused() const { return fSorted.empty() && fIndex.empty() && fTokenNames.empty(); }
  size_t GetCount() const { return fSorted.size(); }

  size_t GetTokenBufferSize() const { return fTokenNames.size(); }
  const std::vector<uint8_t>& GetTokenBuffer() const { return fTokenNames; }

 private:
  friend class VQ7Variable;  // a record moving to its own block changes the shape
  ~VQ7Variables() override;

  struct Key {
    const VQ7Variable* fVariable;
    const uint8_t* fName;
    const uint8_t* Bytes() const { return fVariable ? fVariable->GetTokenString() : fName; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct KeyEqual {
    bool operator()(const Key& a, const Key& b) const;
  };

  // Variables by name under the table's collator; a name given as text finds its place.
  struct CollatorLess {
    using is_transparent = void;
    const VQ7Variables* fOwner;
    bool operator()(const VQ7Variable* a, const VQ7Variable* b) const;
    bool operator()(const VQ7Variable* a, const vkit::VString& b) const;
    bool operator()(const vkit::VString& a, const VQ7Variable* b) const;
  };
  using Sorted = std::multiset<VQ7Variable*, CollatorLess>;

  // The variable of that name, else null and (with outPlace) where it would go.
  VQ7Variable* _Find(const vkit::VCollator& collator, const uint8_t* name, Sorted::iterator* outPlace);
  VQ7Variable* _AddVariable(const uint8_t* name, Sorted::iterator place, const champvar* value, const bool* dimmed,
                            const uint32_t* stamp, bool frozen);

  static uint64_t NextShape();
  void _Reshape() { fShape = NextShape(); }

  bool fUnicode;
  uint64_t fShape;
  // The order of fSorted, set by the first search and kept alive by the table: a shared
  // table (interprocess variables) outlives the context whose collator ordered it.
  const vkit::VCollator* fCollator = nullptr;
  Sorted fSorted{CollatorLess{this}};           // owned
  std::unordered_map<Key, VQ7Variable*, KeyHash, KeyEqual> fIndex;
  std::vector<uint8_t> fTokenNames;
};

}  // namespace q7
