// The XML options commands (1090 set, 1096 get), Base64 (895 encode, 896 decode) and the
// XML text of a value (1091).
#include "xml/state/OptionsCommands.h"

#include <vector>

#include "commands/DocumentTable.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/VDataSource_value.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/streams/Base64Coder.h"
#include "xml/dom/NodeReference.h"
#include "xml/state/VXMLMgr.h"
#include "xml/state/XMLValueText.h"

namespace q7 {

using vkit::VString;

namespace {

// The option set the command's argument 1 names: a SAX document's writer (a time value,
// the writer made and its declaration written on first use) or a DOM document.
struct OptionsTarget {
  VXMLSettings* fSettings = nullptr;
  bool fSax = false;
  vkit::sWORD fError = 0;
};

OptionsTarget FindTarget(runtimeq7Link* link, VXMLMgr* state) {
  OptionsTarget target;
  if (GetParamKind(link, 1) == kCV_Time) {
    target.fSax = true;
    const vkit::sLONG reference = GetDocumentRefParam(link, 1);
    XMLQ7SaxWriter* writer = state->FindSaxWriter(reference);
    if (!writer) {
      VXMLSettings settings;
      if (const VXMLSettings* process = VXMLMgr::GetProcessSettings(link)) settings.fEncoding = process->fEncoding;
      writer = state->CreateSaxWriter(link, reference, settings, target.fError);
      if (writer) {
        writer->SetFile(VQ7FileManager::Get(link)->GetFileByID(reference));
        writer->WritePrologue();
        writer->SetFile(nullptr);
      }
    }
    if (writer) target.fSettings = &writer->GetSettingsForChange();
    return target;
  }
  StUseXMLQ7Doc use(link, true);
  if (use.GetDoc()) target.fSettings = &use.GetDoc()->GetSettings();
  return target;
}

bool ValidValue(vkit::sLONG option, vkit::sLONG value) {
  return option == 2 || option == 3 ? value >= 1 && value <= 5 : value == 1 || value == 2;
}

void Options(runtimeq7Link* link, bool set) {
  VXMLMgr* state = VXMLMgr::Get(link);
  if (!state) return SetOKVariable(link, false);
  OptionsTarget target = FindTarget(link, state);
  vkit::sWORD err = target.fError;
  std::vector<std::pair<vkit::sLONG, vkit::sLONG>> pairs;  // option, value or argument
  for (vkit::sLONG n = 2; !err && n + 1 <= link->fArgumentCount; n += 2) {
    const vkit::sLONG option = GetLongParam(link, n);
    const vkit::sLONG value = set ? GetLongParam(link, n + 1) : n + 1;
    if (option < 1 || option > 8 || (set && !ValidValue(option, value)) || (option == 8 && target.fSax))
      err = kXMLErrBadOption;
    else if (option != 7 && !target.fSettings)
      err = kXMLErrNoDocument;
    else
      pairs.emplace_back(option, value);
  }
  if (err) {
    VXMLMgr::XMLQ7Error(link, 2, err);
    return SetOKVariable(link, false);
  }
  VXMLSettings* s = target.fSettings;
  for (const auto& [option, value] : pairs) {
    if (set) {
      switch (option) {
        case 1: s->fStringEncoding = value; break;
        case 2: s->fDateEncoding = value; break;
        case 3: s->fTimeEncoding = value; break;
        case 4: s->fIndent = value == 1; break;
        case 5: s->fDataPrefix = value == 2; break;
        case 6: s->fPNG = value == 1; break;
        case 7: state->SetEntityOption(value == 1); break;
        case 8: s->fStrictNames = value == 1; break;
      }
    } else {
      vkit::sLONG current = 0;
      switch (option) {
        case 1: current = s->fStringEncoding; break;
        case 2: current = s->fDateEncoding; break;
        case 3: current = s->fTimeEncoding; break;
        case 4: current = s->fIndent ? 1 : 2; break;
        case 5: current = s->fDataPrefix ? 2 : 1; break;
        case 6: current = s->fPNG ? 1 : 2; break;
        case 7: current = state->GetEntityOption() ? 1 : 2; break;
        case 8: current = s->fStrictNames ? 1 : 2; break;
      }
      SetLongParam(link, value, current);
    }
  }
  SetOKVariable(link, true);
}

bool IsTextKind(uint8_t kind) {
  return kind == kCV_Text || kind == kCV_StrFix || kind == kCV_Unicode || kind == kCV_String;
}

}  // namespace

void do_SetXMLEncodingOptions(runtimeq7Link* link) { Options(link, true); }
void do_GetXMLEncodingOptions(runtimeq7Link* link) { Options(link, false); }

void do_Encode(runtimeq7Link* link) {
  const bool encode = link->fCommand == 895;
  if (link->fArgumentCount == 1) {
    if (GetParamKind(link, 1) != kCV_Blob) {
      zsyntax(54, link);
      return SetOKVariable(link, false);
    }
    std::vector<uint8_t> bytes;
    bool ok = GetBlobParam(link, 1, bytes);
    std::string converted;
    if (ok && encode) {
      ok = vkit::Base64Coder::Encode(bytes.data(), vkit::VSize(bytes.size()), converted);
    } else if (ok) {
      ok = vkit::Base64Coder::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                     converted);
    }
    ok = ok && SetBlobParam(link, 1, converted.data(), vkit::sLONG(converted.size()));
    return SetOKVariable(link, ok);
  }
  if (link->fArgumentCount != 2) return SetOKVariable(link, false);
  const uint8_t source = GetParamKind(link, 1);
  const uint8_t target = GetParamKind(link, 2);
  const bool binary1 = source == kCV_Blob || source == kCV_Picture;
  const bool binary2 = target == kCV_Blob || target == kCV_Picture;
  if (encode ? !(binary1 && IsTextKind(target)) : !(IsTextKind(source) && binary2)) {
    zsyntax(54, link);
    return SetOKVariable(link, false);
  }
  VXMLSettings plain;
  if (const VXMLSettings* process = VXMLMgr::GetProcessSettings(link)) plain = *process;
  VString text;
  if (encode) {
    const bool ok = GetXMLTextParam(link, 1, text, false, plain, false);
    if (ok) SetStringParam(link, 2, text);
    return SetOKVariable(link, ok);
  }
  const bool ok = GetStringParam(link, 1, text);
  if (ok) SetTextParam(text, link, 2);
  SetOKVariable(link, ok);
}

void do_XMLDecode(runtimeq7Link* link) {
  VString text;
  const bool ok = GetStringParam(link, 1, text);
  if (ok) SetTextParam(text, link, 2);
  SetOKVariable(link, ok);
}

}  // namespace q7
