// A JSON array. Elements are numbered from 0 by GetAt/SetAt/Insert/Remove and from 1 by
// SetNth, as the callers of each count. Each element has a modification stamp, kept
// aside and made only once an element is set or touched after the array was built.
#pragma once

#include <vector>

#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/kernel/VObject.h"

namespace vkit {

class VJSONCloner;

class VJSONArray : public VRefCountedObject {
 public:
  VJSONArray() = default;

  VIndex GetCount() const { return VIndex(fValues.size()); }
  bool IsEmpty() const { return fValues.empty(); }
  void Reserve(VIndex count) { if (count > 0) fValues.reserve(size_t(count)); }

  // The element at a 0-based position; undefined outside the array.
  const VJSONValue& GetAt(VIndex index) const;
  // Replaces the element at a 0-based position; false outside the array.
  bool SetAt(VIndex index, const VJSONValue& value);
  // Sets the element at a 1-based position, growing the array with nulls when it is past the end.
  bool SetNth(VIndex position, const VJSONValue& value);
  void Push(const VJSONValue& value);
  void Push(VJSONValue&& value);
  // Inserts before a 0-based position (the count appends); false when out of range.
  bool Insert(VIndex index, const VJSONValue& value);
  // Removes count elements from a 0-based position (clipped to the array); false when out of range.
  bool Remove(VIndex index, VIndex count = 1);
  // New elements are of the given type (null, false, true, undefined, "" , 0, or new empty
  // objects and arrays); false for a negative count.
  bool Resize(VIndex count, JSONType typeOfNewElements = JSON_null);
  void Clear();

  // Stamps: 0 outside the array; TouchStamp advances an element's stamp.
  uLONG GetStamp(VIndex index) const;
  void TouchStamp(VIndex index);

  // A deep copy (VJSONCloner, or a plain one when none is given) into out; out is
  // undefined on error.
  VError Clone(VJSONValue& out, VJSONCloner* cloner = nullptr) const;

  std::vector<VJSONValue>::const_iterator begin() const { return fValues.begin(); }
  std::vector<VJSONValue>::const_iterator end() const { return fValues.end(); }

 protected:
  ~VJSONArray() override = default;

 private:
  friend class VJSONImporterBuilder;
  void _Touch(size_t index);
  // Moves the elements of an empty array being built in, with the initial stamps.
  void _AdoptFresh(VJSONValue* first, VJSONValue* last) {
    fValues.insert(fValues.end(), std::make_move_iterator(first), std::make_move_iterator(last));
    if (!fStamps.empty()) fStamps.resize(fValues.size(), 1);
  }

  std::vector<VJSONValue> fValues;
  // Empty until a stamp other than the initial 1 is needed; then as long as fValues.
  std::vector<uLONG> fStamps;
};

}  // namespace vkit
