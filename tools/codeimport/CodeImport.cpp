#include "tools/codeimport/CodeImport.h"

#include "data/language/VCodeStructure.h"
#include "language/code/tokens/ICodeStructure.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/TableProxies.h"
#include "database/VQ7StructureDatabase.h"
#include "database/launch/StructureFromDefinition.h"
#include "language/code/naming/CodeResolution.h"
#include "language/code/naming/MethodTextForm.h"
#include "language/code/naming/VStructureCodeSymbols.h"
#include "language/code/tokens/TokenKinds.h"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "tools/methodrun/CodeStore.h"
#include "tools/methodrun/MethodText.h"

namespace q7::codeimport {

namespace fs = std::filesystem;
using vkit::VString;

namespace {

constexpr const char* kExtension = ".q7m";

struct MethodText {
  std::string fFile;  // as messages name it: relative to the folder
  VMethodPath fPath;
  VString fText;
};

bool ReadTexts(const std::string& folder, std::vector<MethodText>& out, std::string& outError) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    outError = folder + ": not a folder";
    return false;
  }
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const std::string relative = fs::relative(it->path(), folder).generic_string();
    if (relative.rfind('.', 0) == 0 || relative.find("/.") != std::string::npos) continue;  // hidden files
    std::string pathText = relative;
    if (pathText.size() > std::string(kExtension).size() && pathText.ends_with(kExtension))
      pathText.resize(pathText.size() - std::string(kExtension).size());
    MethodText method{relative, VMethodPath(VString(pathText.c_str())), VString()};
    const EMethodPathKind kind = method.fPath.GetKind();
    // Form documents are not built yet: form and form object paths name no code here.
    if ((kind != ePath_ProjectMethod && kind != ePath_DatabaseMethod && kind != ePath_Trigger) ||
        method.fPath.GetPath().ToUTF8() != pathText) {
      outError = relative + ": its path names no method, database method or trigger";
      return false;
    }
    std::ifstream in(it->path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    bool valid = false;
    method.fText.FromUTF8(bytes.str(), &valid);
    if (!in || !valid) {
      outError = relative + ": not a UTF-8 text";
      return false;
    }
    out.push_back(std::move(method));
  }
  if (error) {
    outError = folder + ": " + error.message();
    return false;
  }
  // The order of the method list: by file name, whatever the folder walk gives.
  std::sort(out.begin(), out.end(), [](const MethodText& a, const MethodText& b) { return a.fFile < b.fFile; });
  return true;
}

// The first line the parser could not read, 0 when there is none.
int UnreadableLine(const VQ7Tokens& code) {
  for (sLONG n = 1; n <= code.GetCount(); ++n)
    if (methodrun::HasUnreadableToken(code.GetLine(n))) return int(n);
  return 0;
}

}  // namespace

DefinedStructure::~DefinedStructure() {
  fStore.reset();
  if (GetCodeStructure() == VCodeStructure::Get()) SetCodeStructure(nullptr);
  SetApplicationTables(nullptr);
  fTables.reset();
  if (fBase) fBase->Close();
  fBase.Clear();
  std::error_code ignored;
  if (!fFolder.empty()) fs::remove_all(fFolder, ignored);
}

bool DefinedStructure::Create(const std::string& definition, std::string& outError) {
  char folder[] = "/tmp/q7-codeimport-XXXXXX";
  if (!mkdtemp(folder)) {
    outError = "cannot make a temporary folder";
    return false;
  }
  fFolder = folder;
  const std::string structure = fFolder + "/Import.Q7B";
  std::error_code error;
  if (!fs::is_regular_file(definition, error) ||
      !CreateDatabaseStructureFromDefinition(vkit::VFilePath(VString(structure.c_str())),
                                             vkit::VFilePath(VString(fs::absolute(definition).string().c_str())),
                                             vkit::VFilePath())) {
    outError = definition + ": no structure can be made from this definition";
    return false;
  }
  vkit::VRefPtr<vkit::CDBQ7Manager> manager = vkit::AdoptRef(vkit::CDBQ7Manager::RetainManager());
  fBase = vkit::AdoptRef(manager->OpenBase(structure, 32 | 2));  // writable, its structure open
  fTables = std::make_unique<VDBQ7TableProxyList>();
  if (!fBase || !fTables->Init(fBase.Get())) {
    outError = definition + ": the structure made cannot be read back";
    return false;
  }
  SetApplicationTables(fTables.get());
  // Field and table names in the texts resolve through the code structure over these tables.
  SetCodeStructure(VCodeStructure::Get());
  fStore = methodrun::CodeStore::Create(fBase.Get(), outError);
  return fStore != nullptr;
}

bool ImportMethodTexts(const std::string& definition, const std::string& methodsFolder, const std::string& buildFolder,
                       std::string& outError) {
  std::vector<MethodText> methods;
  if (!ReadTexts(methodsFolder, methods, outError)) return false;
  DefinedStructure structure;
  if (!structure.Create(definition, outError)) return false;
  methodrun::CodeStore* store = structure.GetStore();
  VQ7StructureDatabase* db = store->GetDatabase();
  const MethodTextLanguage language{VLegacyLanguage::Get(), VString("en")};

  // Every project method first, so that calls between them read as calls.
  for (const MethodText& method : methods) {
    if (method.fPath.GetKind() != ePath_ProjectMethod) continue;
    vkit::VRefPtr<VQ7Tokens> empty = vkit::AdoptRef(VQ7Tokens::Create());
    if (!empty || !store->AddMethod(method.fPath.GetName(), *empty)) {
      outError = method.fFile + ": cannot create the method " + method.fPath.GetName().ToUTF8();
      return false;
    }
  }
  const VStructureCodeSymbols symbols(db);
  for (const MethodText& method : methods) {
    VString text = method.fText;
    ToCarriageReturns(text);  // one token line per text line
    vkit::VRefPtr<VQ7Tokens> check =
        vkit::AdoptRef(VQ7Tokens::CreateTokens(&symbols, language.fCatalogue, false, nullptr, text));
    if (const int line = check ? UnreadableLine(*check) : 0) {
      outError = method.fFile + ": line " + std::to_string(line) + ": cannot read it";
      return false;
    }
    VCodeDescriptorSearchContext context(db, kAllMethodPathKinds, false, false);
    int32_t error = 0;
    vkit::VRefPtr<VCodeDescriptor> code = vkit::AdoptRef(RetainCodeDescriptor(method.fPath, context, &error));
    if (code) error = SetCode(method.fPath, *code, text, context, language);
    if (error) {
      outError = method.fFile + ": cannot store it (error " + std::to_string(error) + ")";
      return false;
    }
  }
  std::error_code ignored;
  fs::create_directories(buildFolder, ignored);
  if (!store->Export(buildFolder)) {
    outError = buildFolder + ": cannot write the export there";
    return false;
  }
  return true;
}

}  // namespace q7::codeimport
