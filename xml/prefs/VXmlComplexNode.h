// A record of named fields kept in a preference tree as one element with one child
// element per field. The concrete kinds live with their users.
#pragma once

#include <memory>

#include "platform/bedrock/text/VString.h"

namespace q7 {

class VXmlComplexNode {
 public:
  VXmlComplexNode(const char* elementName, vkit::uLONG fieldCount) : fElementName(elementName), fFieldCount(fieldCount) {}
  virtual ~VXmlComplexNode() = default;

  // A new record of the same concrete kind (to fill arrays).
  virtual std::unique_ptr<VXmlComplexNode> CreateInstance() const = 0;
  // Fields run from 1 to the field count.
  virtual void GetFieldName(vkit::uLONG index, vkit::VString& outName) const = 0;
  virtual void GetFieldValue(vkit::uLONG index, vkit::VString& outValue) const = 0;
  virtual void SetFieldValue(vkit::uLONG index, const vkit::VString& value) = 0;

  const vkit::VString& GetElementName() const { return fElementName; }
  vkit::uLONG GetFieldCount() const { return fFieldCount; }

 private:
  vkit::VString fElementName;
  vkit::uLONG fFieldCount;
};

}  // namespace q7
