// The database object every kind of open database shares: its parameters record, its
// project method and form catalogues, its host and components, its database method table
// and the structure's stored properties. The kinds (the running application, a component
// in a host, the built-in dialogs database, an object library) differ in where a name is
// looked for: a host looks in its own catalogue, then in what its components export; a
// component looks in its own, then in what the host exports, then in what the host's
// components export.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "database/VQ7Database.h"
#include "database/VQ7ShellDatabaseView.h"
#include "database/catalogues/VFormList.h"
#include "database/catalogues/VMethodList.h"
#include "database/params/VQ7ParamRecord.h"
#include "platform/bedrock/files/VFilePath.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VIntlMgr.h"
#include "platform/bedrock/values/VValueBag.h"
#include "platform/ipc/VSignal.h"

namespace vkit {
class CDBQ7Base;
class VPreferences;
}

namespace q7 {

class VQ7LocalizationManager;

enum class EDatabaseKind { Application, Component, Dialogs, Library };
// The mode of the last opening: 0 interpreted, 1 compiled.
enum ECompilerLastOpeningMode : vkit::sLONG { kLastOpening_Interpreted = 0, kLastOpening_Compiled = 1 };
// 0 the 32-bit compiled code, 1 the 64-bit one.
enum ECompiledCodeArch : vkit::sLONG { kCodeArch_32 = 0, kCodeArch_64 = 1 };

class VQ7StructureDatabase : public VQ7Database {
 public:
  // A database of the kind over its structure's resource container (not owned; may be
  // null) and engine base (retained; may be null), named after its structure file.
  VQ7StructureDatabase(EDatabaseKind kind, const vkit::VString& structureName, CPseudoResContainer* container,
                       vkit::CDBQ7Base* base, bool remote = false);
  ~VQ7StructureDatabase() override;

  EDatabaseKind GetKind() const { return fKind; }

  // --- VQ7Database
  void GetName(vkit::VString& outName, bool withoutExtension) const override;
  bool LocalizeStrSharpCode(vkit::sWORD list, vkit::sWORD item, vkit::VString& outText) const override;
  void ReloadParam() override;
  CPseudoResContainer* GetResourceContainer() const override { return fContainer; }
  bool IsRemote() const override { return fRemote; }
  bool IsComponent() const override { return fKind == EDatabaseKind::Component; }
  VQ7Database* GetHostDatabase() override { return fHost ? static_cast<VQ7Database*>(fHost) : this; }
  VQ7Database* GetHostDatabase_application() override;
  vkit::sLONG GetMethodIDFromName(const vkit::VString& name) const override;
  bool SetParamVersion(vkit::sLONG version) override;
  bool GetStructureFolder(vkit::VFilePath& outFolder) const override;
  vkit::sLONG GetFormIDFromName(vkit::sWORD table, const vkit::VString& name) const override;
  void MethodsChanged() override;

  // --- open steps
  // The parameters record (with the damage check for the application and components;
  // components and libraries also need a version from 17 to 23).
  bool _Init_Param();
  // The project method catalogue 'TPQ7' 0, and the project form catalogue the parameters
  // record names.
  bool _Init_MethodList();
  bool _Init_FormLists();
  // The database method table 'DBPR' 0 (none is an empty table).
  bool _Init_DatabaseMethods();
  void SetStructureFile(const vkit::VFilePath& file) { fStructureFile = file; }
  const vkit::VFilePath& GetStructureFile() const { return fStructureFile; }
  void SetDataFile(const vkit::VFilePath& file) { fDataFile = file; }
  const vkit::VFilePath& GetDataFile() const { return fDataFile; }
  // The database as the shell's folders and settings see it (owned by the database).
  IQ7ShellDatabase* GetShellView() { return &fShellView; }
  // The settings layers the shell reads (not retained): the database settings (the most
  // specific layer there is), the structure settings, the user settings and the user
  // settings of the data file. None here: the running application database has them.
  enum class ESettingsLayer { Database, Structure, User, UserOfDataFile };
  virtual vkit::VPreferences* GetSettingsLayer(ESettingsLayer) const { return nullptr; }
  void SetStructureWritable(bool writable) { fStructureWritable = writable; }
  void SetLocalizationManager(VQ7LocalizationManager* manager);
  VQ7LocalizationManager* GetLocalizationManager() const { return fLocalization.Get(); }

  // --- parameters record
  const VQ7ParamRecord& GetParam() const { return fParam; }
  // An edit of the record: Begin reloads it (when the structure is writable) and hands it
  // out; End writes it when asked, and otherwise puts back the record as it was. The design-object locks between users wait for the user
  // lock layer; a remote database is never edited here.
  VQ7ParamRecord* BeginEditParam();
  bool EndEditParam(bool write);
  bool IsEditingParam() const { return fEditingParam; }
  vkit::sLONG GetTriggerMethodID(vkit::sLONG tableNumber) const;

  // --- host and components
  // Adds a component (not owned: it must outlive this database) and makes this its host.
  void AddComponent(VQ7StructureDatabase* component);
  // Forgets every component (before they are unloaded).
  void ForgetComponents();
  vkit::sLONG CountComponents() const { return vkit::sLONG(fComponents.size()); }
  VQ7StructureDatabase* GetNthComponent(vkit::sLONG n) const;  // 1-based
  VQ7StructureDatabase* GetComponent(const vkit::VString& name) const;
  VQ7StructureDatabase* GetHost() const { return fHost; }
  // The database an ID names: none, the running application database; "/dialQ7" (any
  // case), the dialogs database; else the application database's component of that name.
  static VQ7Database* GetDatabaseFromID(const vkit::VString& id);

  // --- methods
  VMethodList* GetProjectMethodList() const { return fMethods.get(); }
  void SetProjectMethodList(std::unique_ptr<VMethodList> list);
  vkit::VRefPtr<VMethodInfo> RetainMethodInfo(vkit::sLONG id) const;
  vkit::VRefPtr<VMethodInfo> RetainMethodInfo(const vkit::VString& name) const;
  bool GetMethodNameFromId(vkit::sLONG id, vkit::VString& outName) const;
  // The method of the name when it is shared with the host.
  vkit::VRefPtr<VMethodInfo> RetainExportedMethodInfo(const vkit::VString& name) const;
  // The first component, in load order, that exports a method of the name.
  vkit::VRefPtr<VMethodInfo> RetainComponentExportedMethodInfo(const vkit::VString& name) const;
  // The method a call by name runs, in the kind's order.
  vkit::VRefPtr<VMethodInfo> RetainRunnableMethodInfo(const vkit::VString& name) const;
  bool HasAtLeastOneExportedMethod() const;
  bool HasAtLeastOneExportedComponentMethod() const;
  bool HasAtLeastOneRunnableMethod() const;
  // Changes whenever what a call by name finds may change: one number for a host and all
  // its components, since each sees what the others share.
  const uint64_t* GetMethodsStampCell() const { return &_Top()->fMethodsStamp; }

  // --- forms (table 0: the project forms)
  VFormList* GetProjectFormList() const { return fProjectForms.get(); }
  void SetProjectFormList(std::unique_ptr<VFormList> list) { fProjectForms = std::move(list); }
  VFormList* GetTableFormList(vkit::sWORD table) const;
  void SetTableFormList(vkit::sWORD table, std::unique_ptr<VFormList> list);
  vkit::VRefPtr<VFormInfo> RetainFormInfo(vkit::sWORD table, vkit::sLONG formID) const;
  vkit::VRefPtr<VFormInfo> RetainFormInfo(vkit::sWORD table, const vkit::VString& name) const;
  vkit::VRefPtr<VFormInfo> RetainExportedProjectFormInfo(const vkit::VString& name) const;
  vkit::VRefPtr<VFormInfo> RetainComponentExportedProjectFormInfo(const vkit::VString& name) const;
  vkit::VRefPtr<VFormInfo> RetainRunnableProjectFormInfo(const vkit::VString& name) const;

  // --- database methods (index 1 to 16)
  bool IsDatabaseMethodDefined(vkit::sWORD index) const { return GetDatabaseMethodID(index) != 0; }
  vkit::sLONG GetDatabaseMethodID(vkit::sWORD index) const;
  vkit::sWORD GetDatabaseMethodIndex(vkit::sLONG methodID) const;
  // Makes method id the database method of that index (1 to 16) and stores the table
  // ('DBPR'); false for another index or when the container refuses it (nothing changed).
  bool SetDatabaseMethodID(vkit::sWORD index, vkit::sLONG methodID);

  // --- stored properties of the structure and the data file (read-copy-replace)
  vkit::VValueBag* RetainExtraProperties() const;
  vkit::VValueBag* CopyExtraProperties() const;
  void SetExtraProperties(const vkit::VValueBag* bag);
  vkit::VValueBag* RetainDataFileExtraProperties() const;
  vkit::VValueBag* CopyDataFileExtraProperties() const;
  void SetDataFileExtraProperties(const vkit::VValueBag* bag);
  bool ContainsValidSourceCode() const;
  bool ContainsValidCompiledCode(ECompiledCodeArch arch) const;
  void SetCompiledCodeStamps(vkit::uLONG stamp, bool arch32, bool arch64);
  vkit::uLONG GetSourceCodeStamp() const;
  void InvalidateCompiledCode();
  // 0 source only, 1 compiled only, 2 both; the opening mode those call for.
  static int GetDatabaseTypeFromBag(const vkit::VValueBag* bag, ECompilerLastOpeningMode* outMode);
  int GetType(ECompilerLastOpeningMode* outMode) const;
  void SetLastOpeningMode(ECompilerLastOpeningMode mode);
  void SetStructJournalFlagEnabled(bool enabled);
  bool GetStructJournalFlagEnabled() const;
  bool IsStructureFileOpener() const;

  // --- deletion of methods and forms with their resources
  bool _DeleteCCQ7(vkit::sLONG methodID);
  virtual bool DeleteProjectMethod(vkit::sLONG methodID);
  virtual bool DeleteForm(vkit::sWORD table, vkit::sLONG formID);

  // --- files
  // The file of a user's window geometry for a form, under the user preferences folder:
  // "[tableForm]<table>/<form>.json" or "[projectForm]/<form>.json", names encoded so that
  // they cannot leave the folder. Empty when there is no such folder.
  vkit::VFilePath GetUserGeometryFileForForm(const vkit::VFilePath& userPreferencesFolder,
                                             const vkit::VString* tableName, const vkit::VString& formName) const;
  static void _RemoveStructureExtension(vkit::VString& name);
  // Registers the file systems "RESOURCES" (the resources folder, when there is one) and
  // "DATA" (the data file's folder, when there is a data file). Always succeeds.
  bool _Init_FileSystems(const vkit::VFilePath& resourcesFolder, const vkit::VFilePath& dataFile);
  // The root folder of a named file system; empty when there is none.
  vkit::VFilePath GetFileSystemRoot(const vkit::VString& name) const;

  // --- named signal mailboxes: a bag posted with the attribute "kind" goes to the mailbox
  // of that name (the empty name when it has none); without one it is dropped.
  using SignalMail = vkit::VSignalT<VQ7StructureDatabase*, vkit::VRefPtr<vkit::VValueBag>>;
  void CreateSignalMail(const vkit::VString& name);
  SignalMail* GetSignalMail(const vkit::VString& name) const;
  void PostSignalMail(vkit::VValueBag* bag);

  // --- project-method patches: native functions that run in place of a project method of
  // the same name (exact text); a null function removes the entry.
  using ProjectMethodPatch = void (*)(void* link);
  void RegisterProjectMethodPatch(const vkit::VString& name, ProjectMethodPatch function);
  ProjectMethodPatch GetProjectMethodPatch(const vkit::VString& name) const;

  // --- localization: the database's texts in another dialect; the primary dialect
  // (0xFFFFFFFE without a manager).
  bool SetLocalizationLanguage(vkit::DialectCode dialect);
  // Loads into the manager the common file of databases ("Common<language>.xlf") from the
  // language folder of the dialect in the application's localization folder (else of the
  // language of the database's resources folder, else English's).
  void _LoadCommonLocalizationFile(VQ7LocalizationManager* manager, vkit::DialectCode dialect,
                                   const vkit::VFilePath& applicationLocalization,
                                   const vkit::VFilePath& databaseResources) const;
  vkit::DialectCode GetDefaultDialectCode() const;

 protected:
  const VQ7StructureDatabase* _Top() const;
  void _MethodsMayHaveMoved() { ++const_cast<VQ7StructureDatabase*>(_Top())->fMethodsStamp; }

  EDatabaseKind fKind;
  vkit::VString fStructureName;
  vkit::VFilePath fStructureFile;
  vkit::VFilePath fDataFile;
  CPseudoResContainer* fContainer;
  vkit::VRefPtr<vkit::CDBQ7Base> fBase;
  bool fRemote;
  bool fStructureWritable = true;
  VQ7ParamRecord fParam;
  bool fEditingParam = false;
  VQ7ParamRecord fParamBeforeEdit;
  std::unique_ptr<VMethodList> fMethods;
  std::unique_ptr<VFormList> fProjectForms;
  std::map<vkit::sWORD, std::unique_ptr<VFormList>> fTableForms;
  std::vector<vkit::sLONG> fDatabaseMethods;
  VQ7StructureDatabase* fHost = nullptr;
  std::vector<VQ7StructureDatabase*> fComponents;
  vkit::VRefPtr<VQ7LocalizationManager> fLocalization;
  uint64_t fMethodsStamp = 1;
  std::map<vkit::VString, vkit::VFilePath> fFileSystems;
  std::map<vkit::VString, std::unique_ptr<SignalMail>> fMailboxes;
  std::map<vkit::VString, ProjectMethodPatch> fPatches;
  VQ7ShellDatabaseView fShellView{this};
};

// An edit of the parameters record for a scope: the record to change in place (null when
// the edit was refused), written when the scope ends unless Flush(false) ended it.
class StParamEdit {
 public:
  explicit StParamEdit(VQ7StructureDatabase* database) : fDatabase(database), fRecord(database->BeginEditParam()) {}
  ~StParamEdit() { Flush(true); }
  StParamEdit(const StParamEdit&) = delete;
  StParamEdit& operator=(const StParamEdit&) = delete;
  VQ7ParamRecord* Get() const { return fRecord; }
  // Ends the edit, writing the record when asked; whether the write (if any) succeeded.
  bool Flush(bool write) {
    if (!fRecord) return true;
    fRecord = nullptr;
    return fDatabase->EndEditParam(write);
  }

 private:
  VQ7StructureDatabase* fDatabase;
  VQ7ParamRecord* fRecord;
};

// A name made safe as one file name: "/", "\", ":", "%" and control characters are
// written as "%XX", and a name of dots only gets its dots encoded too.
vkit::VString EncodeFileNamePart(const vkit::VString& name);

}  // namespace q7
