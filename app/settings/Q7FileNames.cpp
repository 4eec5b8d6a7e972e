#include "app/settings/Q7FileNames.h"

// Defined in one file, in this order (extensions, identifiers, names), so that they are
// made before any other part of the program reads them and destroyed after.

namespace q7 {

using vkit::VString;

const VString kQ7DomainPrefix(Q7_DOMAIN_PREFIX);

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

const VString kQ7PackageFileKind(Q7_DOMAIN_PREFIX ".q7.database-package");
const VString kQ7StructureFileKind(Q7_DOMAIN_PREFIX ".q7.structure-file");
const VString kQ7InterpretedStructureFileKind(Q7_DOMAIN_PREFIX ".q7.interpreted-structure-file");
const VString kQ7CompiledStructureFileKind(Q7_DOMAIN_PREFIX ".q7.compiled-structure-file");
const VString kQ7DataFileKind(Q7_DOMAIN_PREFIX ".q7.data-file");
const VString kQ7LibraryPackageFileKind(Q7_DOMAIN_PREFIX ".q7.objectLibrary-package");
const VString kQ7LibraryFileKind(Q7_DOMAIN_PREFIX ".q7.objectLibrary");
const VString kQ7JournalFileKind(Q7_DOMAIN_PREFIX ".q7.journalFile");
const VString kQ7MethodFileKind(Q7_DOMAIN_PREFIX ".q7.methodFile");
const VString kQ7FormMethodFileKind(Q7_DOMAIN_PREFIX ".q7.formMethodFile");
const VString kQ7FormulaFileKind(Q7_DOMAIN_PREFIX ".q7.formula");
const VString kQ7QueryFileKind(Q7_DOMAIN_PREFIX ".q7.queryFile");
const VString kQ7LabelFileKind(Q7_DOMAIN_PREFIX ".q7.labelFile");
const VString kQ7LinkFileKind(Q7_DOMAIN_PREFIX ".q7.database-shortcut");
const VString kQ7PreferencesFileKind(Q7_DOMAIN_PREFIX ".q7.preferences");
const VString kQ7SettingsFileKind(Q7_DOMAIN_PREFIX ".q7.settings");
const VString kQ7SolutionFileKind(Q7_DOMAIN_PREFIX ".q7.solution");
const VString kQ7ProjectFileKind(Q7_DOMAIN_PREFIX ".q7.project");
const VString kQ7StructureCatalogKind(Q7_DOMAIN_PREFIX ".q7.structure-catalog-file");
const VString kQ7FormFileKind(Q7_DOMAIN_PREFIX ".q7.formFile");
const VString kQ7ListFileKind(Q7_DOMAIN_PREFIX ".q7.list");
const VString kQ7EventHandlerKind(Q7_DOMAIN_PREFIX ".q7.event-handler");
const VString kQ7SQLScriptKind("public.sql");

const VString kQ7LogFolderName("Logs");
const VString kQ7DefaultDataFolderName("Default Data");
const VString kQ7DefaultDataFileName("Default");

}  // namespace q7
