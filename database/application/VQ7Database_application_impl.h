// The running application database: built from start-up parameters by Open, which runs the
// open sequence step by step (structure, parameters, settings, security and login,
// localization, catalogues, table proxies, database methods, the data file with its
// journal) and, once it succeeds, installs the database where the shell, the data layer
// and the language find it. A step that fails stops the sequence; the object is then
// released, and its destructor unwinds exactly what the steps before had opened, in the
// closing order.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "data/process/ITriggerHost.h"
#include "database/language/VQ7LanguageDatabase.h"
#include "database/startup/VDatabaseStartupParameters.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/application/VPreferences.h"
#include "platform/bedrock/values/VValueBag.h"

namespace vkit {
class CDBQ7Context;
class CDBQ7Manager;
}

namespace q7 {

class CPseudoResDBQ7;
class VQ7Database_component;
class VDBQ7TableProxy;
class VDBQ7TableProxyList;
class VSecurityManager;
class VSecurityToken;

// 1 built, 2 while the open sequence runs, 0 open.
enum eQ7DatabaseOpenStatus : vkit::sLONG { kOpenStatus_Open = 0, kOpenStatus_Built = 1, kOpenStatus_Opening = 2 };

// Results of the data-file step.
enum : vkit::sWORD {
  kDataFile_Open = 0,
  kDataFile_Refused = 3,        // refused with an error: the open stops
  kDataFile_NoJournal = 4,      // restart without the data file
  kDataFile_RecoveryFailed = 5, // restart with the maintenance tools
  kDataFile_NeedsRecovery = 6,  // restart with the damaged-data opening mode
  kDataFile_Cancelled = -128,
};

// The current structure version of the parameters record.
constexpr vkit::sLONG kCurrentStructureVersion = 22;

class VDBBaseContext_dbq7;
class VQ7TaskConcrete;

class VQ7Database_application_impl : public VQ7LanguageDatabase, public ITriggerHost {
 public:
  // Opens the database the parameters name: the open database (the caller's reference;
  // published with GetApplicationDatabase until it is destroyed), or none with the errors
  // on the current error context.
  static vkit::VRefPtr<VQ7Database_application_impl> Open(VDatabaseStartupParameters* params, bool converted);

  ~VQ7Database_application_impl() override;

  eQ7DatabaseOpenStatus GetOpenStatus() const { return fOpenStatus; }
  VDatabaseStartupParameters* GetStartupParameters() const { return fParams.Get(); }
  VDBQ7TableProxyList* GetTables() const { return fTables.get(); }
  VSecurityManager* GetSecurityManager() const { return fSecurity.Get(); }
  // The token of the user the open logged in (not retained): the first process runs as it.
  VSecurityToken* GetLoginToken() const { return fToken.Get(); }
  // The database settings: the user settings of the data file, else the user settings,
  // else the structure settings (not retained; none before the settings step).
  vkit::VPreferences* GetSettings() const { return GetSettingsLayer(ESettingsLayer::Database); }
  vkit::VPreferences* GetSettingsLayer(ESettingsLayer layer) const override;
  // The user's own preferences for this database (not retained).
  vkit::VPreferences* GetUserPreferences() const { return fUserPrefs.Get(); }
  // Applies the database settings to the running system: the cached flags, the
  // scheduler's values and the allowed and denied addresses. Called once the open has
  // succeeded and whenever a settings layer tells that it changed.
  void _Signaled_SettingsHaveChanged();
  // Cached from the settings.
  bool IsUnicodeMode() const { return fUnicodeMode; }
  bool ExecutesHostDatabaseEvent() const { return fExecuteHostDatabaseEvent; }
  bool AutoRegistersClients() const { return fAutoRegisterClients; }
  bool RefusesForeignDrops() const { return fPreventForeignDrops; }
  bool PeriodAndCommasInNumerics() const { return fPeriodAndCommas; }
  bool FieldsEnterableInDialogs() const { return fFieldsEnterable; }
  bool UsesGroupsForRadioButtons() const { return fUseGroupsForRadioButtons; }
  bool AreMultiLevelTransactionsAllowed() const override { return fNestedTransactions; }
  vkit::CDBQ7Base* GetBase() const { return fBase.Get(); }
  bool IsDataFileWritable() const { return fDataWritable; }
  // Whether the open follows the conversion of an older database.
  bool IsConverted() const { return fConverted; }
  vkit::sLONG GetStructureStamp() const { return fStructureStamp; }
  // Brings the table proxies, the parameters record and the form catalogues in line with
  // the engine's structure when its stamp moved (or always with force): new tables get
  // their proxies and catalogues, a table deleted (or whose number another took) hands its
  // trigger and forms to the orphans. outChanged: whether the stamp had moved. False when a
  // step failed.
  bool SynchronizeFromDBQ7Structure(bool force, bool* outChanged = nullptr);
  // A process's data state over this database (a new reference), with the database's
  // triggers, over a new engine context that the process keeps (outEngine) as long as it
  // uses the base context.
  VDBBaseContext_dbq7* CreateBaseContext(vkit::VRefPtr<vkit::CDBQ7Context>& outEngine);
  // A language context of this database over a base context (a new reference; the base
  // context runs its triggers in it), or null without a language root.
  VDBLanguageContext* CreateLanguageContext(VDBBaseContext_dbq7* baseContext, VDBLanguageContext* parent);
  // A process of the process layer gets its engine context and base context over this
  // database, both kept by the process; false, with nothing kept, when either cannot be made.
  bool CreateBaseContext(VQ7TaskConcrete* process);
  // Gives a process its base context (when it has none yet) and its language context,
  // kept by the process, then the components' contexts beside it: their result.
  bool Init_LanguageContexts(VQ7TaskConcrete* process);

  // --- ITriggerHost: the trigger of a table is the method whose ID its entry of the
  // parameters record holds, run for the events the table's flags name.
  bool IsTriggerDefined(VDBQ7TableProxy* table, vkit::sLONG event) override;
  bool AreAllTriggersEnabled() override { return fAllTriggersEnabled; }
  vkit::sLONG ExecuteTrigger(VDBLanguageContext* language, VDBQ7TableProxy* table, vkit::sLONG event,
                             champvar& result) override;
  void EnableAllTriggers(bool enabled) { fAllTriggersEnabled = enabled; }

  // The legacy error code the data-file step left (0 when it opened).
  vkit::sWORD GetOpenError() const { return fErreure; }
  // The database name: the package folder's name less ".q7base", else the structure
  // file's name.
  static vkit::VString ComputeDatabaseName(const vkit::VFilePath& structureFile);

 private:
  VQ7Database_application_impl(VDatabaseStartupParameters* params, bool converted);

  bool _Open();
  bool _OpenDBQ7_locally();
  bool _Init_Settings();
  bool _Init_UserPrefs();
  bool _Init_UserDataSettings();
  void _ConnectSettingsSignals();
  void _DisconnectSettingsSignals();
  bool _Init_SecurityManager();
  bool _Init_Localization_Manager();
  bool _CheckStructureVersion();
  bool _Init_Login();
  bool _Init_CritHandles();
  // Hands the trigger and forms of each table gone(t) says the engine no longer has to the
  // orphans (rescued by the two steps below), and sizes the parameters record to the
  // proxies' slots.
  bool _OrphanGoneTables(const std::function<bool(vkit::sWORD)>& gone);
  bool _Init_MethodList_WithOrphans();
  // The orphaned triggers join the project methods as "___Orphan___Trigger" ("_1"...).
  bool _RescueOrphanedTriggers();
  bool _Init_FormLists_WithNewList();
  // Stores the package and structure names in the structure (and finds the data file of a
  // renamed package again); never stops the open.
  void _CheckDatabaseName();
  // Sizes the engine cache from the settings; false when far below the floor asked.
  bool _Init_DatabaseCache();
  vkit::sWORD OpenDatafile();
  vkit::sWORD _OpenDBQ7DataFile(const vkit::VFilePath& dataFile, bool checkFlag);
  vkit::sWORD _OpenJournal();
  // The primary-key check after the data file opens: 0 go on, or -128 stopped.
  vkit::sWORD _CheckPrimaryKeys();
  vkit::sWORD _RebuildDataFileFromJournal(const vkit::VFilePath& data);
  bool _GetRecordedDataFile(vkit::VFilePath& outFile) const;
  void _RecordDataFile(const vkit::VFilePath& data);
  void _AskRestart(vkit::sWORD code);
  bool _Init_Components();
  bool _Init_LanguageRuntime();
  void _Close_LanguageRuntime();
  void _LoadComponents(vkit::sLONG folderKind);
  bool _LoadOneComponent(vkit::sLONG folderKind, const vkit::VFilePath& file);
  void _UnloadComponents();
  void _Install();
  void _Uninstall();

  vkit::VRefPtr<VDatabaseStartupParameters> fParams;
  bool fConverted;
  eQ7DatabaseOpenStatus fOpenStatus = kOpenStatus_Built;
  vkit::VRefPtr<vkit::CDBQ7Manager> fManager;
  std::unique_ptr<CPseudoResDBQ7> fStructureContainer;
  vkit::VRefPtr<vkit::VPreferences> fStructureSettings;
  vkit::VRefPtr<vkit::VPreferences> fUserSettings;
  vkit::VRefPtr<vkit::VPreferences> fUserDataSettings;
  vkit::VRefPtr<vkit::VPreferences> fUserPrefs;
  bool fSettingsConnected = false;
  bool fUnicodeMode = true;
  bool fExecuteHostDatabaseEvent = false;
  bool fAutoRegisterClients = false;
  bool fPreventForeignDrops = false;
  bool fPeriodAndCommas = true;
  bool fFieldsEnterable = true;
  bool fUseGroupsForRadioButtons = false;
  bool fNestedTransactions = false;
  vkit::VRefPtr<VSecurityManager> fSecurity;
  vkit::VRefPtr<VSecurityToken> fToken;
  std::unique_ptr<VDBQ7TableProxyList> fTables;
  vkit::sLONG fStructureStamp = 0;
  std::vector<vkit::sLONG> fOrphanedFormListIDs;
  std::vector<vkit::sLONG> fOrphanedTriggerIDs;
  std::set<const VDBQ7TableProxy*> fRetiredProxies;  // tables gone while open, handed off
  std::vector<vkit::VRefPtr<VQ7Database_component>> fLoadedComponents;
  bool fAllTriggersEnabled = true;
  bool fLanguageStarted = false;
  bool fDataWritable = false;
  bool fInstalled = false;
  vkit::sWORD fErreure = 0;
};

}  // namespace q7
