#include "language/engine/catalogue/VSmartConstants.h"

#include <memory>
#include <optional>

#include "platform/markup/IXMLHandler.h"
#include "platform/markup/VXMLParser.h"

namespace q7 {

namespace {

vkit::sLONG ReadNumber(const vkit::VString& text) {
  std::string s = text.ToUTF8();
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (v > INT32_MAX || v < INT32_MIN) return 0;
  return vkit::sLONG(v);
}

// One element of the file: the command and list in force are handed down to children.
class ConstantsHandler : public vkit::IXMLHandler {
 public:
  ConstantsHandler(VSmartConstants* index, const vkit::VString& element, vkit::sLONG command, VMapConstantContent* list)
      : fIndex(index), fElement(element), fCommand(command), fList(list) {}

  IXMLHandler* StartElement(const vkit::VString& name) override {
    _Apply();
    return new ConstantsHandler(fIndex, name, fCommand, fOwnList ? &*fOwnList : fList);
  }
  void SetAttribute(const vkit::VString& name, const vkit::VString& value) override { fAttributes[name.ToUTF8()] = value; }
  void EndElement(const vkit::VString&) override {
    _Apply();
    if (!fOwnList) return;
    if ((fPosition & 0xFFFF) != 0xFFFF && (fCommand & 0xFFFF) != 0)
      fIndex->Insert(VSmartConstants::MakeKey(fCommand, fPosition, fPreviousTheme, fPreviousConstant), *fOwnList);
  }

 private:
  bool _Is(const char* name) const { return fElement.EqualToString(vkit::VString(name), false); }
  const vkit::VString* _Attr(const char* name) const {
    auto it = fAttributes.find(name);
    return it == fAttributes.end() ? nullptr : &it->second;
  }
  vkit::sLONG _Number(const char* name) const {
    const vkit::VString* v = _Attr(name);
    return v ? ReadNumber(*v) : 0;
  }
  // Attributes all arrive before the first child: the element takes effect then.
  void _Apply() {
    if (fApplied) return;
    fApplied = true;
    if (fAttributes.empty()) return;
    if (_Is("command")) {
      fCommand = _Number("topic");
    } else if (_Is("param")) {
      fPosition = _Number("position");
      if (_Attr("previoustheme") && _Attr("previousconstant")) {
        fPreviousTheme = _Number("previoustheme");
        fPreviousConstant = _Number("previousconstant");
      }
      const vkit::VString* type = _Attr("type");
      bool table = type && type->EqualToString(vkit::VString("table"), false);
      fOwnList.emplace(table, table ? 0 : _Number("theme"));
    } else if (_Is("item") && fList) {
      fList->AddEntry(_Number("theme"), _Number("constant"));
    }
  }

  VSmartConstants* fIndex;
  vkit::VString fElement;
  vkit::sLONG fCommand;
  VMapConstantContent* fList;
  std::map<std::string, vkit::VString> fAttributes;
  std::optional<VMapConstantContent> fOwnList;
  vkit::sLONG fPosition = 0, fPreviousTheme = 0, fPreviousConstant = 0;
  bool fApplied = false;
};

VSmartConstants* Parse(const std::function<vkit::VError(vkit::IXMLHandler*)>& parse) {
  auto index = std::make_unique<VSmartConstants>();
  auto* document = new ConstantsHandler(index.get(), vkit::VString(), 0, nullptr);
  vkit::VError error = parse(document);
  document->Release();
  if (error != vkit::VE_OK) return nullptr;
  return index.release();
}

}  // namespace

VSmartConstants* VSmartConstants::CreateFromFile(const vkit::VString& path) {
  // The parser brings up the XML library only for a document that needs it.
  return Parse([&](vkit::IXMLHandler* h) { return vkit::VXMLParser::ParseFile(path, h); });
}

VSmartConstants* VSmartConstants::CreateFromText(const vkit::VString& xml) {
  return Parse([&](vkit::IXMLHandler* h) { return vkit::VXMLParser::Parse(xml, h); });
}

uint64_t VSmartConstants::MakeKey(vkit::sLONG command, vkit::sLONG position, vkit::sLONG previousTheme,
                                  vkit::sLONG previousConstant) {
  return (uint64_t(uint16_t(command)) << 48) | (uint64_t(uint16_t(position)) << 32) |
         (uint64_t(uint16_t(previousTheme)) << 16) | uint64_t(uint16_t(previousConstant));
}

void VSmartConstants::GetConstants(vkit::sLONG command, vkit::sLONG position, vkit::sLONG previousTheme,
                                   vkit::sLONG previousConstant, vkit::VString& out,
                                   const TableNamesProvider& tables) const {
  auto it = fMap.find(MakeKey(command, position, previousTheme, previousConstant));
  if (it == fMap.end()) it = fMap.find(MakeKey(command, position, 0, 0));
  if (it != fMap.end()) it->second.GetConstants(tables, out);
}

}  // namespace q7
