// A JSON object: named members kept in the order they were first set, found by name
// through a linear scan while the object is small and a hash index once it grows.
// Each member carries a modification stamp that advances whenever its value is set or
// touched, so that whoever shows the value can tell that it changed.
#pragma once

#include <vector>

#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/kernel/VObject.h"

namespace vkit {

class VJSONWriter;
class VJSONCloner;

class VJSONObject : public VRefCountedObject {
 public:
  struct Property {
    VString fName;
    VJSONValue fValue;
    uLONG fStamp;
  };

  VJSONObject() = default;

  VIndex GetPropertyCount() const { return VIndex(fProperties.size()); }
  bool IsEmpty() const { return fProperties.empty(); }

  // The member's value, undefined when there is none.
  VJSONValue GetProperty(const VString& name) const;
  // The member's value in place, or none; valid until the object changes.
  const VJSONValue* FindProperty(const VString& name) const;
  bool HasProperty(const VString& name) const { return _Find(name) >= 0; }
  // The member at a 0-based position (insertion order); undefined and outFound false outside.
  VJSONValue GetPropertyByIndex(VIndex index, bool* outFound = nullptr, VString* outName = nullptr) const;
  const Property& GetPropertyAt(VIndex index) const { return fProperties[size_t(index)]; }

  // Sets a member; replacing keeps the member's position. Always succeeds (true).
  bool SetProperty(const VString& name, const VJSONValue& value);
  bool SetProperty(const VString& name, VJSONValue&& value);
  // Sets several members in one call, in the given order.
  bool SetProperties(const std::vector<std::pair<VString, VJSONValue>>& properties);
  // Removes a member; false when there was none.
  bool RemoveProperty(const VString& name);
  void Clear();

  // Typed reads: false when the member is missing or of another type.
  bool GetPropertyAsString(const VString& name, VString& out) const;
  bool GetPropertyAsNumber(const VString& name, Real& out) const;
  bool GetPropertyAsBool(const VString& name, bool& out) const;

  // Stamps: 0 for a missing member; TouchPropertyStamp advances an existing member's stamp.
  uLONG GetPropertyStamp(const VString& name) const;
  void TouchPropertyStamp(const VString& name);

  // An indented JSON text of the object, for debugging and display.
  void GetDescription(VString& out) const;

  // Objects whose content is computed (a language pointer, a picture) derive from this
  // class and may write or clone themselves: answer true when done (err set on failure).
  virtual bool IJSON_Stringify(VJSONWriter& writer, std::u16string& out, VError& err) const { return false; }
  virtual bool IJSON_Clone(VJSONCloner& cloner, VJSONValue& out, VError& err) const { return false; }

  // A fresh stamp value, never 0.
  static uLONG NextStamp();

  // Members in insertion order.
  std::vector<Property>::const_iterator begin() const { return fProperties.begin(); }
  std::vector<Property>::const_iterator end() const { return fProperties.end(); }

 protected:
  ~VJSONObject() override = default;

 private:
  // Builders of fresh objects set members with the initial stamp, without the shared counter.
  friend class VJSONImporterBuilder;
  friend class VJSONCloner;
  friend class VJSONBinaryImporter;
  // Index of the member or -1.
  sLONG _Find(const VString& name) const;
  sLONG _FindInIndex(const VString& name, size_t hash) const;
  void _Reindex();
  void _AddToIndex(uint32_t position, size_t hash);
  template <class N, class V>
  bool _Set(N&& name, V&& value, uLONG stamp);
  // Sets a member of an object being built, with the initial stamp 1.
  void _SetFresh(VString&& name, VJSONValue&& value);
  // Moves the members of an empty object being built in, in order (a repeated name keeps
  // the last value at the first position).
  void _AdoptFresh(Property* first, Property* last);

  std::vector<Property> fProperties;
  // Open-addressing table of positions + 1 (0: free slot), built past kIndexThreshold members.
  std::vector<uint32_t> fIndex;
};

}  // namespace vkit
