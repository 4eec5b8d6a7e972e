#include "tools/methodrun/CodeStore.h"

#include <stdlib.h>

#include <filesystem>

#include "database/CPseudoResManager.h"
#include "database/VQ7StructureDatabase.h"
#include "database/catalogues/VMethodList.h"
#include "database/params/VQ7ParamRecord.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "language/code/naming/NewCode.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Manager.h"

namespace q7::methodrun {

struct CodeStore::State {
  std::string fFolder;  // a folder of our own, removed with the store
  vkit::VRefPtr<vkit::CDBQ7Base> fOwnBase;
  CPseudoResManager fManager;
  std::unique_ptr<CPseudoResDBQ7> fContainer;
  std::unique_ptr<VQ7StructureDatabase> fDatabase;
};

CodeStore::CodeStore() : fState(std::make_unique<State>()) {}

CodeStore::~CodeStore() {
  fState->fDatabase.reset();
  fState->fContainer.reset();
  if (fState->fOwnBase) fState->fOwnBase->Close();
  fState->fOwnBase.Clear();
  if (!fState->fFolder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(fState->fFolder, ignored);
  }
}

std::unique_ptr<CodeStore> CodeStore::Create(vkit::CDBQ7Base* base, std::string& outError) {
  std::unique_ptr<CodeStore> store(new CodeStore);
  State& s = *store->fState;
  std::string path;
  if (!base) {
    char folder[] = "/tmp/q7-codestore-XXXXXX";
    if (!mkdtemp(folder)) {
      outError = "cannot make a temporary folder";
      return nullptr;
    }
    s.fFolder = folder;
    path = s.fFolder + "/code.Q7B";
    vkit::VRefPtr<vkit::CDBQ7Manager> engine = vkit::AdoptRef(vkit::CDBQ7Manager::RetainManager());
    s.fOwnBase = vkit::AdoptRef(engine->CreateBase(path.c_str(), 0));
    base = s.fOwnBase.Get();
  }
  if (base) s.fContainer = s.fManager.OpenDBQ7(path, base, false);
  if (!s.fContainer) {
    outError = "cannot open the structure's resources";
    return nullptr;
  }
  // A structure that has no catalogues yet gets empty ones.
  std::vector<uint8_t> existing;
  const std::vector<uint8_t> list = VMethodList::CreateNewMethodListResource();
  if ((s.fContainer->GetResBytes(VMethodList::kType, 0, existing) != 0 &&
       s.fContainer->AddResData(VMethodList::kType, 0, list.data(), vkit::VSize(list.size())) != 0) ||
      (s.fContainer->GetResBytes(VQ7ParamRecord::kType, 0, existing) != 0 &&
       !WritePRQ7(s.fContainer.get(), VQ7ParamRecord::MakeEmpty()))) {
    outError = "cannot write the structure's catalogues";
    return nullptr;
  }
  s.fDatabase = std::make_unique<VQ7StructureDatabase>(EDatabaseKind::Application, vkit::VString("code.Q7B"),
                                                       s.fContainer.get(), base);
  if (!s.fDatabase->_Init_Param() || !s.fDatabase->_Init_MethodList() || !s.fDatabase->_Init_DatabaseMethods()) {
    outError = "cannot set up the structure's catalogues";
    return nullptr;
  }
  return store;
}

bool CodeStore::AddMethod(const vkit::VString& name, const VQ7Tokens& code) {
  VQ7StructureDatabase* db = fState->fDatabase.get();
  VMethodList* list = db->GetProjectMethodList();
  if (!list || db->GetMethodIDFromName(name) != 0) return false;
  const int32_t id = CreateNewCalc(db, &code);
  if (!id) return false;
  procrec record;
  record.SetName(name);
  if (!list->AddMethodWithLegacyInfo(id, record)) return false;
  db->MethodsChanged();
  return true;
}

VQ7StructureDatabase* CodeStore::GetDatabase() const { return fState->fDatabase.get(); }

bool CodeStore::Export(const std::string& folder) { return fState->fContainer->Export(folder); }

bool CodeStore::Import(const std::string& indexFile) {
  VQ7StructureDatabase* db = fState->fDatabase.get();
  return fState->fContainer->Import(indexFile) && db->_Init_Param() && db->_Init_MethodList() &&
         db->_Init_DatabaseMethods();
}

}  // namespace q7::methodrun
