// The SAX writer commands: declaration (858), document type (851), comment (852), start
// tags with attributes from pairs (853) or arrays (921), end tags (854), data (855), CDATA
// (856) and processing instructions (857), written at the open document's position.
#include "xml/sax/SaxCommands.h"

#include "commands/DocumentTable.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/ArrayArguments.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "platform/bedrock/text/VTextConverters.h"
#include "xml/dom/NodeValues.h"
#include "xml/prefs/XMLEncodings.h"
#include "xml/state/VXMLMgr.h"
#include "xml/state/XMLValueText.h"

namespace q7 {

using vkit::VString;

namespace {

// The writer of the document of argument 1 for the time of one command, created (with the
// declaration written) by the first command that names the document.
class StUseXMLQ7SaxWriter {
 public:
  StUseXMLQ7SaxWriter(runtimeq7Link* link, vkit::sWORD& outError) {
    outError = 0;
    VXMLMgr* state = VXMLMgr::Get(link);
    const VXMLSettings* process = VXMLMgr::GetProcessSettings(link);
    VQ7FileManager* table = VQ7FileManager::Get(link);
    if (!state || !process || !table) {
      outError = kXMLErrNoDocument;
      return;
    }
    const vkit::sLONG reference = GetDocumentRefParam(link, 1);
    vkit::VFileDesc* file = table->GetFileByID(reference);
    fWriter = state->FindSaxWriter(reference);
    if (!fWriter) {
      VXMLSettings settings;
      settings.fEncoding = process->fEncoding;
      fWriter = state->CreateSaxWriter(link, reference, settings, outError);
      if (fWriter) {
        fWriter->SetFile(file);
        fWriter->WritePrologue();
      }
    }
    if (fWriter && !file) {
      fWriter = nullptr;
      outError = kXMLErrNoDocument;
    }
    if (fWriter) fWriter->SetFile(file);
  }
  ~StUseXMLQ7SaxWriter() {
    if (fWriter) fWriter->SetFile(nullptr);
  }
  XMLQ7SaxWriter* Get() const { return fWriter; }

 private:
  XMLQ7SaxWriter* fWriter = nullptr;
};

// Runs the work with the writer of the command, or raises why there is none.
template <class Work>
void WithWriter(runtimeq7Link* link, Work work) {
  vkit::sWORD err = 0;
  StUseXMLQ7SaxWriter use(link, err);
  if (!use.Get()) {
    VXMLMgr::XMLQ7Error(link, 2, err);
    SetOKVariable(link, false);
    return;
  }
  work(*use.Get());
}

VString TextArgument(runtimeq7Link* link, vkit::sLONG n, const XMLQ7SaxWriter& writer) {
  VString text;
  GetXMLTextParam(link, n, text, true, writer.GetSettings(), false);
  return text;
}

bool IsTextKind(uint8_t kind) {
  return kind == kCV_Text || kind == kCV_StrFix || kind == kCV_Unicode || kind == kCV_String;
}

// One attribute; -9923 for a name XML cannot carry.
bool WriteAttribute(runtimeq7Link* link, XMLQ7SaxWriter& writer, const VString& name, const VString& value) {
  if (name.IsEmpty() || !VXMLMgr::IsValidElementName(name)) {
    VXMLMgr::XMLQ7Error(link, 2, kXMLErrBadName);
    return false;
  }
  writer.AddAttribute(name, value);
  return true;
}

bool WriteAttributeArrays(runtimeq7Link* link, XMLQ7SaxWriter& writer, vkit::sLONG i) {
  const champvar* names = GetArrayArgumentStorage(link, i);
  const champvar* values = i + 1 <= link->fArgumentCount ? GetArrayArgumentStorage(link, i + 1) : nullptr;
  if (values && !IsAttributeValueArrayKind(values->GetKind())) {
    zsyntax(52, link);
    return false;
  }
  if (!CompatibleKindAndReport(link, *names, kCV_Text)) return false;
  for (vkit::sLONG j = 1; j <= names->GetCount(); ++j) {
    champvar cell;
    bool owned = false;
    VString name, value;
    if (GetArrayCVElem(*names, j, -1, cell, owned) == 0) CVToString(cell, name);
    if (owned) effcv(cell);
    if (values) {
      if (j > values->GetCount() || GetArrayCVElem(*values, j, -1, cell, owned) != 0) {
        VXMLMgr::XMLQ7Error(link, 2, kXMLErrMissingValue);
        return false;
      }
      CvToText(cell, value, true, writer.GetSettings(), false);
      if (owned) effcv(cell);
    }
    if (!WriteAttribute(link, writer, name, value)) return false;
  }
  return true;
}

}  // namespace

void do_SAX_XMLInitialize(runtimeq7Link* link) {
  VXMLMgr* state = VXMLMgr::Get(link);
  const VXMLSettings* process = VXMLMgr::GetProcessSettings(link);
  vkit::sWORD err = state && process ? 0 : kXMLErrNoDocument;
  VXMLSettings settings;
  if (process) {
    settings.fEncoding = process->fEncoding;
    settings.fStandalone = process->fStandalone;
    settings.fIndent = process->fIndent;
  }
  VString encoding;
  GetStringParam(link, 2, encoding);
  if (!err && !encoding.IsEmpty()) {
    if (XMLCharSetOf(encoding) == vkit::VTC_UNKNOWN)
      err = kXMLErrBadOption;
    else
      settings.fEncoding = encoding;
  }
  if (HasArgument(link, 3)) settings.fStandalone = GetBoolParam(link, 3);
  if (HasArgument(link, 4)) settings.fIndent = GetBoolParam(link, 4);
  const vkit::sLONG reference = GetDocumentRefParam(link, 1);
  if (!err && state->FindSaxWriter(reference)) err = kXMLErrDocumentHasContent;
  XMLQ7SaxWriter* writer = err ? nullptr : state->CreateSaxWriter(link, reference, settings, err);
  if (writer) {
    writer->SetFile(VQ7FileManager::Get(link)->GetFileByID(reference));
    writer->WritePrologue();
    writer->SetFile(nullptr);
  }
  if (err) VXMLMgr::XMLQ7Error(link, 2, err);
  SetOKVariable(link, err == 0 && writer && writer->IsValid());
}

void do_SAX_AddXMLDocType(runtimeq7Link* link) {
  WithWriter(link, [&](XMLQ7SaxWriter& w) {
    w.AddDocType(GetStringParamOrEmpty(link, 2));
    SetOKVariable(link, w.IsValid());
  });
}

void do_SAX_AddXMLComment(runtimeq7Link* link) {
  WithWriter(link, [&](XMLQ7SaxWriter& w) {
    w.AddComment(GetStringParamOrEmpty(link, 2));
    SetOKVariable(link, w.IsValid());
  });
}

void do_SAX_OpenXMLElement(runtimeq7Link* link) {
  WithWriter(link, [&](XMLQ7SaxWriter& w) {
    w.CloseTag(true);
    const VString name = GetStringParamOrEmpty(link, 2);
    if (!VXMLMgr::IsValidElementName(name)) {
      VXMLMgr::XMLQ7Error(link, 2, kXMLErrBadPath);
      SetOKVariable(link, false);
      return;
    }
    w.OpenElement(name);
    bool ok = true;
    for (vkit::sLONG i = 3; ok && i < link->fArgumentCount; i += 2) {
      if (link->fCommand == 853) {
        if (!IsTextKind(GetParamKind(link, i))) continue;
        ok = WriteAttribute(link, w, GetStringParamOrEmpty(link, i), TextArgument(link, i + 1, w));
      } else if (const champvar* names = GetArrayArgumentStorage(link, i); names && IsArrayKind(names->GetKind())) {
        ok = WriteAttributeArrays(link, w, i);
      } else {
        VString attribute, value;
        if (!GetStringParam(link, i, attribute)) {
          VXMLMgr::XMLQ7Error(link, 2, kXMLErrBadAttributeArray);
          ok = false;
        } else if (!GetXMLTextParam(link, i + 1, value, true, w.GetSettings(), false)) {
          VXMLMgr::XMLQ7Error(link, 2, kXMLErrMissingValue);
          ok = false;
        } else {
          ok = WriteAttribute(link, w, attribute, value);
        }
      }
    }
    w.EndAttributes();
    SetOKVariable(link, ok && w.IsValid());
  });
}

void do_SAX_CloseXMLElement(runtimeq7Link* link) {
  VXMLMgr* state = VXMLMgr::Get(link);
  VQ7FileManager* table = VQ7FileManager::Get(link);
  const vkit::sLONG reference = GetDocumentRefParam(link, 1);
  XMLQ7SaxWriter* writer = state ? state->FindSaxWriter(reference) : nullptr;
  vkit::VFileDesc* file = table ? table->GetFileByID(reference) : nullptr;
  if (!writer || !file) {
    SetOKVariable(link, false);
    return;
  }
  writer->SetFile(file);
  const vkit::sWORD result = writer->CloseElement();
  writer->SetFile(nullptr);
  SetOKVariable(link, result == 0);
}

void do_SAX_AddXMlData(runtimeq7Link* link) {
  WithWriter(link, [&](XMLQ7SaxWriter& w) {
    w.CloseTag(false);
    const bool star = HasArgument(link, 3) && (GetSymbolParam(link, 3) == kSymbolStar ||
                                                (GetValueArgument(link, 3) && GetParamKind(link, 3) == kCV_Undefined));
    const bool escaped = star || w.GetSettings().fStringEncoding == 1;
    w.Write(TextArgument(link, 2, w), escaped);
    SetOKVariable(link, w.IsValid());
  });
}

void do_SAX_AddXMlCData(runtimeq7Link* link) {
  WithWriter(link, [&](XMLQ7SaxWriter& w) {
    w.AddCData(TextArgument(link, 2, w));
    SetOKVariable(link, w.IsValid());
  });
}

void do_SAX_AddProcessingInstruction(runtimeq7Link* link) {
  WithWriter(link, [&](XMLQ7SaxWriter& w) {
    w.AddProcessingInstruction(GetStringParamOrEmpty(link, 2));
    SetOKVariable(link, w.IsValid());
  });
}

void do_SAX_CloseXMLDocument(runtimeq7Link* link, vkit::sLONG reference) {
  VXMLMgr* state = VXMLMgr::Get(link);
  if (!state) return;
  state->UnRegisterSaxReader(reference);
  XMLQ7SaxWriter* writer = state->FindSaxWriter(reference);
  if (!writer) return;
  VQ7FileManager* table = VQ7FileManager::Get(link);
  writer->SetFile(table ? table->GetFileByID(reference) : nullptr);
  while (writer->HasOpenElements() && writer->CloseElement() == 0) {
  }
  writer->SetFile(nullptr);
  state->UnRegisterSaxWriter(reference);
}

}  // namespace q7
