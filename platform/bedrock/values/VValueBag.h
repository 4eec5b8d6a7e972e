// A value bag: named attributes, each holding one single value, and named elements,
// each an ordered list of child bags. Attributes and element names keep the order in
// which they were first set. Names compare exactly (code unit by code unit).
// Bags are reference counted; a child bag added as an element is shared by its parent.
// The stream form is a file format, described in VALUEBAG_FORMAT.md.
#pragma once

#include <memory>
#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/VBagArray.h"
#include "platform/bedrock/values/VNamedList.h"

namespace vkit {

class VStream;
class VUUID;

class VValueBag : public VRefCountedObject {
 public:
  VValueBag() = default;
  ~VValueBag() override;
  VValueBag(const VValueBag&) = delete;
  VValueBag& operator=(const VValueBag&) = delete;

  // A deep copy: attributes and every child bag are copied. The caller owns the result.
  VValueBag* Clone() const;
  // Exchanges the contents of two bags.
  void Swap(VValueBag& other) noexcept;
  // Removes every attribute and element.
  void Destroy();
  bool IsEmpty() const { return fAttributes.empty() && fElements.empty(); }

  // Same attributes (names and values, in any order) and same elements (names in any
  // order; under each name the same bags in the same order). Texts compare exactly.
  bool EqualToBag(const VValueBag& other) const;
  bool operator==(const VValueBag& other) const { return EqualToBag(other); }

  // --- attributes
  VIndex GetAttributesCount() const { return VIndex(fAttributes.size()); }
  // The attribute at a 1-based index in insertion order (borrowed) and its name.
  const VValueSingle* GetNthAttribute(VIndex index, VString* outName = nullptr) const;
  bool AttributeExists(const VString& name) const { return fAttributes.Find(name) >= 0; }
  // The attribute's value (borrowed), nullptr when absent.
  const VValueSingle* GetAttribute(const VString& name) const;
  VValueSingle* GetAttribute(const VString& name);
  // Converts the attribute into outValue's kind; false (outValue unchanged) when absent.
  bool GetAttribute(const VString& name, VValueSingle& outValue) const;
  // Stores a copy of the value; an existing attribute of that name keeps its place.
  void SetAttribute(const VString& name, const VValueSingle& value);
  // Stores the value, taking ownership of it (nullptr removes the attribute).
  void SetAttribute(const VString& name, VValueSingle* adopted);
  void RemoveAttribute(const VString& name);

  // Typed setters store a value of the matching class (SetLong: VLong, SetBool: VBoolean...).
  void SetString(const VString& name, const VString& value);
  void SetBool(const VString& name, bool value);
  void SetByte(const VString& name, sBYTE value);
  void SetWord(const VString& name, sWORD value);
  void SetLong(const VString& name, sLONG value);
  void SetLong8(const VString& name, sLONG8 value);
  void SetReal(const VString& name, Real value);
  void SetVUUID(const VString& name, const VUUID& value);
  // Typed getters convert from whatever kind is stored (a bag read from XML holds texts);
  // false, and the out value unchanged, when the attribute is absent.
  bool GetString(const VString& name, VString& outValue) const;
  bool GetBool(const VString& name, bool& outValue) const;
  bool GetWord(const VString& name, sWORD& outValue) const;
  bool GetLong(const VString& name, sLONG& outValue) const;
  bool GetLong8(const VString& name, sLONG8& outValue) const;
  bool GetReal(const VString& name, Real& outValue) const;
  bool GetVUUID(const VString& name, VUUID& outValue) const;

  // The attribute that holds an element's character data in the XML form.
  static const VString& CDataAttributeName();

  // --- elements
  // Element names in first-insertion order, 1-based.
  VIndex GetElementNamesCount() const { return VIndex(fElements.size()); }
  const VBagArray* GetNthElementNames(VIndex index, VString* outName) const;
  VString GetNthElementName(VIndex index) const;
  // The bags under a name (borrowed), nullptr when there is none.
  const VBagArray* GetElements(const VString& name) const;
  VIndex GetElementsCount(const VString& name) const;
  // Adds a child bag at the end of the list of that name; the parent takes its own
  // reference (the caller keeps and releases its own).
  void AddElement(const VString& name, VValueBag* bag);
  // Adds a new empty child bag and returns it (borrowed: the parent holds it).
  VValueBag* AddElement(const VString& name);
  // The first bag under a name (borrowed), nullptr when there is none.
  VValueBag* GetUniqueElement(const VString& name) const;
  // The same, with a reference for the caller.
  VValueBag* RetainUniqueElement(const VString& name) const;
  // Follows "a/b/c" through the first element of each name; an empty piece is an
  // element with the empty name ("web//configuration"). The empty path is this bag.
  VValueBag* GetUniqueElementByPath(const VString& path) const;
  VValueBag* GetUniqueElementByPath(const std::vector<VString>& keys) const;
  // Same, adding the missing elements on the way; never nullptr.
  VValueBag* GetOrCreateUniqueElementByPath(const std::vector<VString>& keys);
  // Cuts a path at each "/" (keeping empty pieces).
  static void GetKeysFromPath(const VString& path, std::vector<VString>& outKeys);
  // Replaces every bag under the name by this one (nullptr removes them all).
  void ReplaceElement(const VString& name, VValueBag* bag);
  void RemoveElements(const VString& name);
  // Removes the bag at a 1-based index under a name.
  void RemoveNthElement(const VString& name, VIndex index);

  // --- stream form (VALUEBAG_FORMAT.md). Writes in the stream's byte order (its swap
  // flag). Reading detects the writer's order from the header and restores the stream's
  // flag afterwards; bad data fails with VE_STREAM_BAD_DATA (a wrong header with
  // VE_STREAM_BAD_SIGNATURE), is pushed on the error stack, and leaves the bag empty.
  // The parameter is reserved and must be 0.
  VError WriteToStream(VStream* stream, sLONG param = 0) const;
  VError ReadFromStream(VStream* stream, sLONG param = 0);

  // --- debug text: a simple XML form under a root element. Attributes become XML
  // attributes (blobs in base64), the character-data attribute the element's text,
  // child bags nested elements; with indentation, one element per line. Names are
  // written as they stand (not checked as XML names).
  void DumpXML(VString& outXML, const VString& rootName, bool indented = true) const;

 private:
  friend class VValueBagStreamReader;
  friend class VValueBagStreamWriter;

  VValueSingle* _SetAttributeValue(const VString& name, VValueSingle* adopted);
  void _DumpXML(VString& out, const VString& name, bool indented, int level) const;

  VNamedList<std::unique_ptr<VValueSingle>> fAttributes;
  VNamedList<VBagArray> fElements;
};

// Holds a new bag for a scope (releases it at the end).
using VValueBagPtr = VRefPtr<VValueBag>;

}  // namespace vkit
