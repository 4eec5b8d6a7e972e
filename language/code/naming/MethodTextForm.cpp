#include "language/code/naming/MethodTextForm.h"

#include "database/CPseudoResContainer.h"
#include "database/VQ7StructureDatabase.h"
#include "database/catalogues/VFormList.h"
#include "database/catalogues/VMethodList.h"
#include "data/VDBQ7TableProxy.h"
#include "database/params/VQ7ParamRecord.h"
#include "database/resources/ResourceResults.h"
#include "language/code/naming/MethodAttributes.h"
#include "language/code/naming/NewCode.h"
#include "language/code/naming/VStructureCodeSymbols.h"
#include "language/code/tokens/CTokens2Text.h"
#include "language/code/tokens/ILanguageCatalogue.h"
#include "language/code/tokens/TokenKinds.h"
#include "language/code/tokens/TokenStrings.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/text/VIntlMgr.h"

namespace q7 {

using vkit::VJSONObject;
using vkit::VJSONValue;
using vkit::VRefPtr;
using vkit::VString;

namespace {

VQ7StructureDatabase* Structure(VQ7Database* database) { return dynamic_cast<VQ7StructureDatabase*>(database); }

bool IsAttributesComment(const VString& text) { return text.BeginsWith(VString("%attributes")); }

VString CommentText(const champoper& token) {
  VString text;
  TokenStringToVString(token.StringAt(4), text);
  return text;
}

// Tokens to text names commands and keywords through the installed catalogue: the one
// the text is written with stands in while a method is converted.
class StCatalogue {
 public:
  explicit StCatalogue(const ILanguageCatalogue* catalogue) : fPrevious(GetLanguageCatalogue()) {
    if (catalogue) SetLanguageCatalogue(const_cast<ILanguageCatalogue*>(catalogue));
  }
  ~StCatalogue() { SetLanguageCatalogue(fPrevious); }
  StCatalogue(const StCatalogue&) = delete;
  StCatalogue& operator=(const StCatalogue&) = delete;

 private:
  ILanguageCatalogue* fPrevious;
};

}  // namespace

void ToCarriageReturns(VString& ioText) {
  std::u16string out;
  const std::u16string_view in = ioText.View();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == u'\r' && i + 1 < in.size() && in[i + 1] == u'\n') continue;
    out += in[i] == u'\n' ? u'\r' : in[i];
  }
  ioText = VString(std::move(out));
}

namespace {

// The level of a line from its first token, and the level of the lines after it.
int LineLevel(uint8_t kind, int& ioCounter) {
  int level = ioCounter;
  switch (kind) {
    case tantque: case si: case pour: case repeter: case beginSQL:
      ioCounter = level + 1;
      break;
    case fintant: case finsi: case finpour: case jusqua: case endSQL:
      level = ioCounter > 0 ? ioCounter - 1 : 0;
      ioCounter = level;
      break;
    case sinon: case deuxpoint:
      level = ioCounter > 0 ? ioCounter - 1 : 0;
      break;
    case caseof:
      ioCounter = level + 2;
      break;
    case endcase:
      level = ioCounter >= 2 ? ioCounter - 2 : ioCounter;
      ioCounter = level;
      break;
    default:
      break;
  }
  return level;
}

// Code text without its attributes comments, and the JSON text of the first of them
// that holds one.
struct SeparatedText {
  VString fCode;
  VString fJSON;
  bool fFoundJSON = false;
};

SeparatedText SeparateAttributes(const VQ7Tokens& tokens, const VDBQ7TableProxy* table) {
  SeparatedText out;
  const bool continuation = tokens.GetVersion() >= kPackedVersionMacRoman;
  bool firstLine = true;
  for (sLONG n = 1; n <= tokens.GetCount(); ++n) {
    VString lineText, attributesText;
    bool attributesLine = false;
    int comments = 0;
    champoper token, previous;
    previous.SetKind(lastTokenConst);
    previous.SetFlags(0);
    short position = 0;
    for (;;) {
      getchamp(tokens.GetLine(n), &token, &position);
      if (token.GetKind() == plusrien) break;
      VString piece;
      unsigned options = 0;
      if (token.GetKind() == comment) {
        if (comments++ == 0) {
          if (IsAttributesComment(CommentText(token))) attributesLine = true;
        } else {
          options |= CTokens2Text::kNoCommentPrefix;  // the rest of a comment too long for one token
        }
        if (attributesLine) piece = CommentText(token);
      }
      if (piece.IsEmpty()) {
        if (!attributesLine && continuation) options |= CTokens2Text::kContinuationOutput;
        CTokens2Text::ChampOperToString(table, token, piece, options, &previous);
      }
      if (attributesLine) attributesText.AppendString(piece);
      else lineText.AppendString(piece);
      previous = token;
    }
    if (!attributesText.IsEmpty() && !out.fFoundJSON) {
      const vkit::VIndex equal = attributesText.FindUniChar('=');
      const vkit::VIndex open = equal > 0 ? attributesText.FindUniChar('{', equal) : 0;
      const vkit::VIndex close = attributesText.View().rfind(u'}') == std::u16string_view::npos
                               ? 0
                               : vkit::VIndex(attributesText.View().rfind(u'}')) + 1;
      if (equal > 0 && open > 0 && close > open) {
        out.fJSON = attributesText.GetSubString(open, close - open + 1);
        out.fFoundJSON = true;
      }
    }
    if (attributesLine && lineText.IsEmpty()) continue;
    if (!firstLine) out.fCode.AppendUniChar('\r');
    out.fCode.AppendString(lineText);
    firstLine = false;
  }
  return out;
}

VJSONObject* ParseAttributes(const VString& json) {
  VJSONValue value;
  if (vkit::VJSONImporter::ParseString(json, value) == vkit::VE_OK && value.IsObject()) {
    VJSONObject* object = value.GetObject();
    object->Retain();
    return object;
  }
  return new VJSONObject;
}

// The number of the new code, 0 when it cannot be created.
int32_t CreateCode(const VMethodPath& path, VCodeDescriptor& code, const VQ7Tokens& tokens,
                   VCodeDescriptorSearchContext& context, const procrec* attributes, const MethodTextLanguage& language) {
  VQ7StructureDatabase* db = Structure(code.GetDatabase());
  if (!db) return 0;
  auto removeNew = [db](int32_t id) { db->GetResourceContainer()->RemoveResource(kCodeResourceType, id); };
  switch (path.GetKind()) {
    case ePath_ProjectMethod: {
      VMethodList* list = db->GetProjectMethodList();
      if (!list || path.GetName().IsNullOrEmpty() || !IsValidMethodName(db, language.fCatalogue, path.GetName()) ||
          db->GetMethodIDFromName(path.GetName()) != 0)
        return 0;
      const int32_t id = CreateNewCalc(db, &tokens);
      if (!id) return 0;
      procrec record;
      if (attributes) record = *attributes;
      record.SetName(path.GetName());
      if (!list->AddMethodWithLegacyInfo(id, record)) {
        removeNew(id);
        return 0;
      }
      db->MethodsChanged();
      return id;
    }
    case ePath_ProjectForm:
    case ePath_TableForm: {
      if (path.GetName().IsNullOrEmpty()) return 0;
      const VDBQ7TableProxy* table = code.GetAssociatedTable();
      VFormList* forms = db->GetTableFormList(table ? table->GetTableNo() : 0);
      VRefPtr<VFormInfo> form = forms ? forms->RetainFormInfo(path.GetName()) : VRefPtr<VFormInfo>();
      if (!form) return 0;
      if (path.IsFormObjectMethod()) {
        IQ7FormObjects* objects = IQ7FormObjects::Get();
        const auto* known = context.GetFormObjects(form.Get());
        if (!objects || !known) return 0;
        bool found = false;
        for (const IQ7FormObjects::Object& object : *known) found = found || SameCodeName(object.fName, path.GetObjectName());
        if (!found) return 0;
        const int32_t id = CreateNewCalc(db, &tokens);
        if (!id) return 0;
        if (!objects->SetObjectMethod(*form, path.GetObjectName(), id)) {
          removeNew(id);
          return 0;
        }
        context.ChangedForms()[form->GetFormID()] = form;
        return id;
      }
      const int32_t id = CreateNewCalc(db, &tokens);
      if (!id) return 0;
      if (!forms->SetFormMethodID(form, id)) {
        removeNew(id);
        return 0;
      }
      return id;
    }
    case ePath_Trigger: {
      const VDBQ7TableProxy* table = code.GetAssociatedTable();
      auto* host = Structure(db->GetHostDatabase_application());
      if (!table || !host) return 0;
      const int32_t id = CreateNewCalc(host, &tokens);
      if (!id) return 0;
      StParamEdit edit(host);
      if (!edit.Get()) {
        removeNew(id);
        return 0;
      }
      // A record made before the table had no entry for it: it grows, else the trigger
      // would be created and never found.
      edit.Get()->GrowToTables(table->GetTableNo());
      edit.Get()->SetTriggerMethodID(table->GetTableNo(), id);
      if (edit.Get()->GetTriggerMethodID(table->GetTableNo()) != id || !edit.Flush(true)) {
        host->GetResourceContainer()->RemoveResource(kCodeResourceType, id);
        return 0;
      }
      host->MethodsChanged();
      return id;
    }
    case ePath_DatabaseMethod: {
      auto* host = Structure(db->GetHostDatabase_application());
      int32_t number = 0;
      if (!host || !VMethodPath::GetDatabaseMethodIndexFromPathName(path.GetName(), number)) return 0;
      const int32_t id = CreateNewCalc(host, &tokens);
      if (!id) return 0;
      if (!host->SetDatabaseMethodID(sWORD(number), id)) {
        host->GetResourceContainer()->RemoveResource(kCodeResourceType, id);
        return 0;
      }
      return id;
    }
    default:
      return 0;
  }
}

}  // namespace

bool IsCatalogueLanguage(const VString& tag, const VString& catalogueLanguage) {
  vkit::DialectCode dialect = vkit::DialectCode(-2), catalogue = vkit::DialectCode(-3);
  vkit::VIntlMgr::GetDialectCodeWithRFC3066BisLanguageCode(tag, dialect);
  vkit::VIntlMgr::GetDialectCodeWithRFC3066BisLanguageCode(catalogueLanguage, catalogue);
  return dialect == catalogue;
}

int32_t GetCode(VCodeDescriptor& code, int32_t options, const MethodTextLanguage& language, VString& out) {
  out.Clear();
  sWORD status = 0;
  VRefPtr<VQ7Tokens> tokens = vkit::AdoptRef(LoadTokens(code.GetDatabase(), code.GetCodeID(), &status));
  if (status != 0) return kErrorCannotReadCode;

  VRefPtr<VJSONObject> attributes = vkit::AdoptRef(new VJSONObject);
  if (auto* method = dynamic_cast<VProjectMethodDesc*>(&code))
    if (VRefPtr<VMethodInfo> info = method->RetainMethodInfo()) GetSparseAttributes(*info, *attributes);
  attributes->SetProperty(VString("lang"), VJSONValue(language.fCode));
  VString json;
  if (VJSONValue(attributes.Get()).Stringify(json) != vkit::VE_OK) json.Clear();
  out = VString(kAttributesLinePrefix) + json + VString(kAttributesLineSuffix);

  if (!tokens) return 0;
  const StCatalogue catalogue(language.fCatalogue);
  const VDBQ7TableProxy* table = code.GetAssociatedTable();
  const bool continuation = tokens->GetVersion() >= kPackedVersionMacRoman;
  int counter = 0;
  for (sLONG n = 1; n <= tokens->GetCount(); ++n) {
    FormulaHandle line = tokens->GetLine(n);
    champoper first;
    short position = 0;
    getchamp(line, &first, &position);
    if (first.GetKind() == comment && IsAttributesComment(CommentText(first))) continue;
    const int level = LineLevel(first.GetKind(), counter);
    const VString tabs(std::u16string(size_t(level), u'\t'));
    CTokens2Text converter(line, table, false, (options & 1) != 0, continuation);
    converter.SetPrefix(tabs);
    VString text;
    converter.GetText(text);
    out.AppendUniChar('\r');
    out.AppendString(text);
  }
  return 0;
}

int32_t SetCode(const VMethodPath& path, VCodeDescriptor& code, VString& ioText, VCodeDescriptorSearchContext& context,
                const MethodTextLanguage& language) {
  ToCarriageReturns(ioText);
  VQ7StructureDatabase* db = Structure(code.GetDatabase());
  if (!db) return kErrorCannotStoreCode;
  const VStructureCodeSymbols symbols(db);
  const VDBQ7TableProxy* table = code.GetAssociatedTable();
  VRefPtr<VQ7Tokens> first = vkit::AdoptRef(VQ7Tokens::CreateTokens(&symbols, language.fCatalogue, false, table, ioText));
  if (!first) return kErrorCannotStoreCode;
  SeparatedText separated;
  {
    const StCatalogue catalogue(language.fCatalogue);
    separated = SeparateAttributes(*first, table);
  }
  first = vkit::VRefPtr<VQ7Tokens>();

  procrec record;
  bool applied = false;
  if (separated.fFoundJSON) {
    VRefPtr<VJSONObject> attributes = vkit::AdoptRef(ParseAttributes(separated.fJSON));
    AddDefaultAttributes(*attributes);
    if (const VJSONValue* lang = attributes->FindProperty(VString("lang")); lang && lang->IsString())
      if (!IsCatalogueLanguage(lang->GetString(), language.fCode)) return kErrorOtherLanguage;
    if (path.GetKind() == ePath_ProjectMethod && !path.GetName().IsNullOrEmpty()) {
      UpdateLegacyInfosWithAttributes(*attributes, record);
      applied = true;
    }
  }

  // Code holds at most kMaxLines lines: a longer text is refused whole, never cut.
  VRefPtr<VQ7Tokens> tokens =
      vkit::AdoptRef(VQ7Tokens::CreateTokens(&symbols, language.fCatalogue, false, table, separated.fCode));
  if (!tokens || tokens->GetCount() > VQ7Tokens::kMaxLines) return kErrorCannotStoreCode;

  if (code.GetCodeID() == 0) {
    const int32_t id = CreateCode(path, code, *tokens, context, applied ? &record : nullptr, language);
    if (!id) return kErrorCannotCreateCode;
    code.SetCodeID(id);
    db->MethodsChanged();  // new code: what calls find and compiled code change
    return 0;
  }
  if (tokens->WriteResource(db, code.GetCodeID()) != 0) return kErrorCannotStoreCode;
  db->MethodsChanged();
  if (applied) {
    VMethodList* list = db->GetProjectMethodList();
    if (!list || !list->SetMethodLegacyInfo(code.GetCodeID(), record)) return kErrorCannotSaveAttributes;
  }
  return 0;
}

}  // namespace q7
