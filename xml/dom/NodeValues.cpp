#include "xml/dom/NodeValues.h"

#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/ArrayArguments.h"
#include "language/values/arrays/Arrays.h"
#include "platform/markup/VXercesDomAccess.h"
#include "xml/state/VXMLMgr.h"
#include "xml/state/XMLValueText.h"

namespace q7 {

using vkit::VString;

namespace {

void AppendNodeText(const vkit::VXercesDom* dom, XNode node, VString& text, VString* cdata, int depth) {
  const int type = dom->fNodeType(node);
  if (type == vkit::kXText) {
    text.AppendString(vkit::XText(dom->fNodeValue(node)));
  } else if (type == vkit::kXCData) {
    if (cdata) cdata->AppendString(vkit::XText(dom->fNodeValue(node)));
  } else if ((type == vkit::kXEntityReference || type == vkit::kXEntity) && depth < 64) {
    for (XNode c = dom->fRelative(node, vkit::kXFirstChild); c; c = dom->fRelative(c, vkit::kXNextSibling))
      AppendNodeText(dom, c, text, cdata, depth + 1);
  }
}

}  // namespace

bool GetNodeText(XNode node, VString& text, VString* cdata) {
  const vkit::VXercesDom* dom = vkit::GetXercesDom();
  if (!dom || !node) return false;
  const int type = dom->fNodeType(node);
  if (type == vkit::kXText || type == vkit::kXCData) {
    AppendNodeText(dom, node, text, cdata, 0);
    return true;
  }
  if (type == vkit::kXAttribute) {
    text.AppendString(vkit::XText(dom->fNodeValue(node)));
    return true;
  }
  for (XNode c = dom->fRelative(node, vkit::kXFirstChild); c; c = dom->fRelative(c, vkit::kXNextSibling))
    AppendNodeText(dom, c, text, cdata, 0);
  return true;
}

void SetParameterName(runtimeq7Link* link, XNode node, vkit::sLONG n) {
  SetStringParam(link, n, node ? vkit::XText(vkit::GetXercesDom()->fNodeName(node)) : VString());
}

bool SetParameterValue(runtimeq7Link* link, XNode node, vkit::sLONG valueArgument, vkit::sLONG cdataArgument) {
  VString text, cdata;
  bool ok = true;
  if (node) ok = GetNodeText(node, text, cdataArgument ? &cdata : nullptr);
  SetTextParam(text, link, valueArgument);
  if (cdataArgument) SetTextParam(cdata, link, cdataArgument);
  return ok;
}

void BuildAttributeArray(XNode node, std::vector<VString>& names, std::vector<VString>& values) {
  const vkit::VXercesDom* dom = vkit::GetXercesDom();
  const int64_t count = dom->fAttributeCount(node);
  for (int64_t i = 0; i < count; ++i) {
    const char16_t* name = nullptr;
    const char16_t* value = nullptr;
    if (!dom->fAttributeAt(node, i, &name, &value)) break;
    names.push_back(vkit::XText(name));
    values.push_back(vkit::XText(value));
  }
}

bool SetTextArrayParam(runtimeq7Link* link, vkit::sLONG n, const std::vector<VString>& values) {
  champvar* cell = GetArrayArgumentStorage(link, n);
  if (!cell) return ReportDataSourceError(link, kDS_ReadOnly, kCV_ArrayText);
  if (!ResizeArrayForKindAndReport(*cell, link, 0, kCV_ArrayText, 0, true)) return false;
  for (const VString& v : values)
    if (AddStringToArray(*cell, v) != kDS_OK) return ReportDataSourceError(link, kDS_MemoryFull, kCV_ArrayText);
  return true;
}

bool IsAttributeValueArrayKind(uint8_t kind) {
  return kind != kCV_ArrayPointer && kind != kCV_ArrayObject && kind != kCV_Array2D && kind != kCV_ArrayLegacyPointer;
}

bool GetXMLAttributesParameters(runtimeq7Link* link, const std::vector<VString>& names,
                                const std::vector<VString>& values, vkit::sLONG first) {
  if (!HasArgument(link, first)) return true;
  if (!SetTextArrayParam(link, first, names) || (HasArgument(link, first + 1) && !SetTextArrayParam(link, first + 1, values))) {
    VXMLMgr::XMLQ7Error(link, 2, kXMLErrBadAttributeArray);
    return false;
  }
  return true;
}

}  // namespace q7
