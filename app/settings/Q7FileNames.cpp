#include "app/settings/Q7FileNames.h"

// Defined in one file, in this order (extensions, identifiers, names), so that they are
// made before any other part of the program reads them and destroyed after.

namespace q7 {

using vkit::VString;

const VString kQ7DomainPrefix("org.q7project");

const VString kQ7PackageExtension("q7base");
const VString kQ7StructureFileExtension("Q7B");
const VString kQ7CompiledStructureFileExtension("Q7C");
const VString kQ7DataFileExtension("Q7D");
const VString kQ7StructureIndexFileExtension("Q7Indy");
const VString kQ7DataIndexFileExtension("Q7Indx");
const VString kQ7AlternateStructureFileExtension("Q7A");
const VString kQ7LibraryPackageExtension("Q7Library");
const VString kQ7LibraryFileExtension("QIL");
const VString kQ7JournalFileExtension("journal");
const VString kQ7FormulaFileExtension("qfr");
const VString kQ7QueryFileExtension("q7f");
const VString kQ7LabelFileExtension("qlb");
const VString kQ7LinkFileExtension("Q7Link");
const VString kQ7PreferencesExtension("Q7Preferences");
const VString kQ7SettingsExtension("Q7Settings");
const VString kQ7SolutionExtension("Q7Solution");
const VString kQ7ProjectExtension("Q7Project");
const VString kQ7FormExtension("Q7Form");
const VString kQ7StructureCatalogExtension("Q7Catalog");
const VString kQ7EntityModelsExtension("Q7EntityModels");
const VString kQ7SyncHeaderExtension("Q7SyncHeader");
const VString kQ7SyncDataExtension("Q7SyncData");
const VString kQ7MethodExtension("Q7Method");
const VString kQ7FormMethodExtension("Q7FormMethod");
const VString kQ7EventHandlerExtension("Q7EventHandler");
const VString kQ7TriggerExtension("Q7Trigger");

const VString kQ7PackageFileKind("org.q7project.q7.database-package");
const VString kQ7StructureFileKind("org.q7project.q7.structure-file");
const VString kQ7InterpretedStructureFileKind("org.q7project.q7.interpreted-structure-file");
const VString kQ7CompiledStructureFileKind("org.q7project.q7.compiled-structure-file");
const VString kQ7DataFileKind("org.q7project.q7.data-file");
const VString kQ7LibraryPackageFileKind("org.q7project.q7.objectLibrary-package");
const VString kQ7LibraryFileKind("org.q7project.q7.objectLibrary");
const VString kQ7JournalFileKind("org.q7project.q7.journalFile");
const VString kQ7MethodFileKind("org.q7project.q7.methodFile");
const VString kQ7FormMethodFileKind("org.q7project.q7.formMethodFile");
const VString kQ7FormulaFileKind("org.q7project.q7.formula");
const VString kQ7QueryFileKind("org.q7project.q7.queryFile");
const VString kQ7LabelFileKind("org.q7project.q7.labelFile");
const VString kQ7LinkFileKind("org.q7project.q7.database-shortcut");
const VString kQ7PreferencesFileKind("org.q7project.q7.preferences");
const VString kQ7SettingsFileKind("org.q7project.q7.settings");
const VString kQ7SolutionFileKind("org.q7project.q7.solution");
const VString kQ7ProjectFileKind("org.q7project.q7.project");
const VString kQ7StructureCatalogKind("org.q7project.q7.structure-catalog-file");
const VString kQ7FormFileKind("org.q7project.q7.formFile");
const VString kQ7ListFileKind("org.q7project.q7.list");
const VString kQ7EventHandlerKind("org.q7project.q7.event-handler");
const VString kQ7SQLScriptKind("public.sql");

const VString kQ7LogFolderName("Logs");
const VString kQ7DefaultDataFolderName("Default Data");
const VString kQ7DefaultDataFileName("Default");

}  // namespace q7
