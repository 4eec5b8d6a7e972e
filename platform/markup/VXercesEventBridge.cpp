#include "platform/markup/VXercesEventBridge.h"

#include <fstream>
#include <sstream>

namespace vkit {

namespace {

VString Text(const char16_t* s, size_t length) { return VString(s, VIndex(length)); }

VString Place(uint64_t line, uint64_t column) {
  return VString("line ") + VString::FromLongValue(sLONG8(line)) + VString(", column ") +
         VString::FromLongValue(sLONG8(column)) + VString(": ");
}

}  // namespace

VXercesEvents VXercesEventBridge::GetEvents() {
  return VXercesEvents{this, &_StartElement, &_EndElement, &_Characters, &_Error, &_ResolveEntity};
}

int VXercesEventBridge::_StartElement(void* context, const char16_t* name, size_t nameLength,
                                      const VXercesAttribute* attributes, size_t attributeCount) {
  auto* self = static_cast<VXercesEventBridge*>(context);
  try {
    IXMLHandler* child = self->fStack.StartElement(Text(name, nameLength));
    if (child)
      for (size_t i = 0; i < attributeCount; ++i)
        child->SetAttribute(Text(attributes[i].fName, attributes[i].fNameLength),
                            Text(attributes[i].fValue, attributes[i].fValueLength));
    return self->fStack.Accepts() ? 1 : 0;
  } catch (...) {
    self->_Failed();
    return 0;
  }
}

int VXercesEventBridge::_EndElement(void* context, const char16_t* name, size_t nameLength) {
  auto* self = static_cast<VXercesEventBridge*>(context);
  try {
    self->fStack.EndElement(Text(name, nameLength));
    return 1;
  } catch (...) {
    self->_Failed();
    return 0;
  }
}

int VXercesEventBridge::_Characters(void* context, const char16_t* chars, size_t length) {
  auto* self = static_cast<VXercesEventBridge*>(context);
  try {
    self->fStack.Characters(chars, VIndex(length));
    return 1;
  } catch (...) {
    self->_Failed();
    return 0;
  }
}

void VXercesEventBridge::_Error(void* context, uint64_t line, uint64_t column, const char16_t* message,
                                size_t messageLength) {
  auto* self = static_cast<VXercesEventBridge*>(context);
  if (self->fStack.HasError()) return;
  try {
    self->fStack.RecordError(Place(line, column) + Text(message, messageLength));
  } catch (...) {
    self->_Failed();
  }
}

int VXercesEventBridge::_ResolveEntity(void* context, const char16_t* systemId, size_t systemIdLength,
                                       const char** outBytes, size_t* outSize) {
  auto* self = static_cast<VXercesEventBridge*>(context);
  try {
    std::string path;
    if (!self->_LocalPath(Text(systemId, systemIdLength), path)) return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::stringstream ss;
    ss << in.rdbuf();
    self->fEntityBuffers.push_back(std::make_unique<std::string>(ss.str()));
    *outBytes = self->fEntityBuffers.back()->data();
    *outSize = self->fEntityBuffers.back()->size();
    return 1;
  } catch (...) {
    self->_Failed();
    return 0;
  }
}

void VXercesEventBridge::_Failed() {
  // What the library reports for a failure it does not know.
  try {
    fStack.RecordError(Place(0, 0) + VString("unexpected parser failure"));
  } catch (...) {
  }
}

bool VXercesEventBridge::_LocalPath(const VString& id, std::string& outPath) const {
  const VString& base = fStack.GetRoot()->GetEntitiesBaseURI();
  const VString& folder = fStack.GetRoot()->GetEntitiesLocalFolder();
  if (base.IsEmpty() || folder.IsEmpty() || !id.BeginsWithRaw(base)) return false;
  VString name = id.GetSubString(base.GetLength() + 1, id.GetLength() - base.GetLength());
  while (name.GetUniChar(1) == '/') name.Remove(1, 1);
  // Stay inside the folder: no parent steps, no absolute names.
  if (name.IsEmpty() || name.FindRaw(VString("..")) != 0) return false;
  VString path = folder;
  if (path.GetUniChar(path.GetLength()) != '/') path += UniChar('/');
  path += name;
  outPath = path.ToUTF8();
  return true;
}

}  // namespace vkit
