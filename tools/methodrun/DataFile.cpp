#include "tools/methodrun/DataFile.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "data/TableProxies.h"
#include "data/language/VCodeStructure.h"
#include "data/process/DataServices.h"
#include "data/process/ITriggerHost.h"
#include "data/process/VBQ7TriggerManager.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7BagKeys.h"
#include "tools/methodrun/VTextMethodsDatabase.h"

namespace q7::methodrun {

using namespace vkit;

namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  const size_t e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// One field "Name kind" of a definition line; false when the kind is unknown.
bool ParseField(const std::string& text, DBQ7FieldDef& out) {
  static const std::regex kField(R"(([A-Za-z_][A-Za-z0-9_]*)\s+([a-z0-9]+)(\((\d{1,5})\))?)");
  std::smatch m;
  if (!std::regex_match(text, m, kField)) return false;
  out.fName = VString(m[1].str().c_str());
  const std::string kind = m[2].str();
  static const std::pair<const char*, sWORD> kKinds[] = {
      {"alpha", DBQ7_String}, {"text", DBQ7_Text}, {"bool", DBQ7_Bool}, {"word", DBQ7_Word}, {"long", DBQ7_Long},
      {"long8", DBQ7_Long8},  {"real", DBQ7_Real}, {"date", DBQ7_Time}, {"time", DBQ7_Duration}};
  for (const auto& [name, code] : kKinds) {
    if (kind != name) continue;
    out.fKind = code;
    if (code == DBQ7_String) {
      if (!m[4].matched) return false;
      out.fLength = std::stoi(m[4].str());
      if (out.fLength < 1 || out.fLength > 255) return false;
    } else if (m[4].matched) {
      return false;
    }
    return true;
  }
  return false;
}

// The triggers of a run: the project method trigger_<Table>.
class MethodTriggers : public ITriggerHost {
 public:
  explicit MethodTriggers(VTextMethodsDatabase* methods) : fMethods(methods) {}
  static VString MethodName(VDBQ7TableProxy* table) {
    VString name;
    table->GetName(name);
    VString method("trigger_");
    method.AppendString(name);
    return method;
  }
  bool IsTriggerDefined(VDBQ7TableProxy* table, sLONG) override { return fMethods->HasMethod(MethodName(table)); }
  bool AreAllTriggersEnabled() override { return true; }
  sLONG ExecuteTrigger(VDBLanguageContext* language, VDBQ7TableProxy* table, sLONG action, champvar& result) override {
    champvar params[2];
    BuildEmptyCV(kCV_Undefined, 0, params[0]);
    BuildEmptyCV(kCV_Long, 0, params[1]);
    params[1].SetLong(action);
    const sWORD error = language->ExecuteRunnableProjectMethod(MethodName(table), 1, params);
    copy2cv(params[0], result);
    effcv(params[1]);
    return error;
  }

 private:
  VTextMethodsDatabase* fMethods;
};

}  // namespace

struct DataFile::State {
  std::string fFolder;
  VRefPtr<CDBQ7Manager> fManager;
  VRefPtr<CDBQ7Base> fBase;
  std::unique_ptr<VDBQ7TableProxyList> fTables;
  VRefPtr<CDBQ7Context> fEngine;
  VRefPtr<VDBBaseContext_dbq7> fContext;
  std::unique_ptr<MethodTriggers> fTriggers;
};

DataFile::DataFile() : fState(std::make_unique<State>()) {}

DataFile::~DataFile() {
  if (!fState->fFolder.empty()) {
    if (fState->fBase) VBQ7TriggerManager::Uninstall(fState->fBase.Get());
    if (fState->fContext) {
      fState->fContext->SetTriggerHost(nullptr);
      fState->fContext->SetLanguageContext(nullptr);
      fState->fContext->ReleaseDependencies();
    }
    fState->fContext.Clear();
    fState->fEngine.Clear();
    SetApplicationTables(nullptr);
    SetCodeStructure(nullptr);
    fState->fTables.reset();
    if (fState->fBase) fState->fBase->Close();
    fState->fBase.Clear();
    std::error_code ignored;
    std::filesystem::remove_all(fState->fFolder, ignored);
  }
}

bool DataFile::Create(const std::string& definitionPath, std::string& outError) {
  std::ifstream in(definitionPath);
  if (!in) {
    outError = definitionPath + ": no such file";
    return false;
  }
  DBQ7StructureDef def;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const std::string where = definitionPath + ": line " + std::to_string(number) + ": ";
    const size_t colon = line.find(':');
    if (colon == std::string::npos || Trim(line.substr(0, colon)).empty()) {
      outError = where + "expected \"Table: field kind, ...\"";
      return false;
    }
    DBQ7TableDef table;
    table.fName = VString(Trim(line.substr(0, colon)).c_str());
    std::stringstream fields(line.substr(colon + 1));
    std::string field;
    while (std::getline(fields, field, ',')) {
      DBQ7FieldDef f;
      if (!ParseField(Trim(field), f)) {
        outError = where + "cannot read the field \"" + Trim(field) + "\"";
        return false;
      }
      table.fFields.push_back(f);
    }
    def.fTables.push_back(std::move(table));
  }
  if (def.fTables.empty()) {
    outError = definitionPath + ": no table";
    return false;
  }
  char folder[] = "/tmp/q7-methodrun-XXXXXX";
  if (!mkdtemp(folder)) {
    outError = "cannot make a temporary folder";
    return false;
  }
  fState->fFolder = folder;
  StErrorContextInstaller errors(false, true);
  fState->fManager = AdoptRef(CDBQ7Manager::RetainManager());
  fState->fBase = AdoptRef(fState->fManager->CreateBase((fState->fFolder + "/run.Q7B").c_str(), 2, &def));
  if (!fState->fBase || fState->fBase->CreateDataFile((fState->fFolder + "/run.Q7D").c_str()) != VE_OK) {
    outError = definitionPath + ": the engine refused the structure";
    return false;
  }
  fState->fTables = std::make_unique<VDBQ7TableProxyList>();
  if (!fState->fTables->Init(fState->fBase.Get())) {
    outError = definitionPath + ": cannot read the structure back";
    return false;
  }
  SetApplicationTables(fState->fTables.get());
  SetCodeStructure(VCodeStructure::Get());
  InstallDataServices();
  fState->fEngine = AdoptRef(fState->fBase->NewContext());
  VRefPtr<CDBQ7BaseContext> bc = AdoptRef(fState->fEngine->RetainDataBaseContext(fState->fBase.Get()));
  fState->fContext = AdoptRef(new VDBBaseContext_dbq7(fState->fTables.get(), bc.Get()));
  return true;
}

CDBQ7Base* DataFile::GetBase() const { return fState->fBase.Get(); }

void* DataFile::GetBaseContext() const { return static_cast<VDBBaseContext*>(fState->fContext.Get()); }

void DataFile::Attach(VDBLanguageContext* language, VTextMethodsDatabase* methods) {
  fState->fContext->SetLanguageContext(language);
  // Tables with a trigger method say so in their properties, which the proxies read.
  VValueBagPtr bag = AdoptRef(new VValueBag());
  DBQ7BagKeys::trigger_insert.Set(bag.Get(), true);
  DBQ7BagKeys::trigger_update.Set(bag.Get(), true);
  DBQ7BagKeys::trigger_delete.Set(bag.Get(), true);
  bool any = false;
  for (sWORD t = 1; t <= fState->fTables->GetLastTableNo(); ++t) {
    VDBQ7TableProxy* table = fState->fTables->GetCritHandle(t);
    if (!table || !methods->HasMethod(MethodTriggers::MethodName(table))) continue;
    VRefPtr<CDBQ7Table> engine = AdoptRef(table->RetainDBQ7Table());
    engine->SetExtraProperties(bag.Get(), fState->fContext->GetDBQ7BaseContext());
    any = true;
  }
  if (!any) return;
  sLONG changes = 0;
  VReleaseList release;
  fState->fTables->SynchronizeFromDBQ7Structure(true, &changes, release);
  for (IRefCountable* r : release) r->Release();
  fState->fTriggers = std::make_unique<MethodTriggers>(methods);
  fState->fContext->SetTriggerHost(fState->fTriggers.get());
  VBQ7TriggerManager::Install(fState->fBase.Get(), fState->fTables.get(), fState->fTriggers.get());
}

void DataFile::Prepare() {
  for (sWORD t = 1; t <= fState->fTables->GetLastTableNo(); ++t) {
    VDBTableContext* table = fState->fContext->GetTableContext(t, true);
    table->AllRecords(0);
    if (table->CountSelectedRecords() == 0) table->CreateRecord(0);
  }
}

std::string DataFile::Save() {
  std::string report;
  for (sWORD t = 1; t <= fState->fTables->GetLastTableNo(); ++t) {
    VDBTableContext* table = fState->fContext->GetTableContext(t, true);
    VString name;
    table->GetTable()->GetName(name);
    StErrorContextInstaller errors(false, true);
    if (!table->SaveCurrentRecord(0)) {
      sWORD number = 0;
      for (const auto& e : errors.GetContext()->GetErrors())
        if (IsErrorQ7(e->GetError()) && !number) number = GetErrorQ7Number(e->GetError());
      report += "[" + name.ToUTF8() + "] not saved: error " + std::to_string(number) + "\n";
    }
    report += "[" + name.ToUTF8() + "] records = " + std::to_string(table->CountRecords()) + "\n";
  }
  return report;
}

}  // namespace q7::methodrun
