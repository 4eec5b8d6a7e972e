// The file extensions, file type identifiers and fixed folder and file names by which the
// system recognises and creates its documents: the one source every other part compares
// with and builds from. Extensions have no leading dot and match file names without
// regard to case (VFilePath::MatchExtension). Type identifiers are the product's
// reverse-domain prefix (kQ7DomainPrefix), ".q7." and a name; SQL scripts use the
// platform's own "public.sql".
#pragma once

#include "platform/bedrock/text/VString.h"

// The product's reverse-domain prefix as a literal, for static texts built from it.
#define Q7_DOMAIN_PREFIX "org.q7project"

namespace q7 {

// The product's reverse-domain prefix, also the root element of settings trees.
extern const vkit::VString kQ7DomainPrefix;

// File extensions.
extern const vkit::VString kQ7PackageExtension;                  // "q7base"
extern const vkit::VString kQ7StructureFileExtension;            // "Q7B"
extern const vkit::VString kQ7CompiledStructureFileExtension;    // "Q7C"
extern const vkit::VString kQ7DataFileExtension;                 // "Q7D"
extern const vkit::VString kQ7StructureIndexFileExtension;       // "Q7Indy"
extern const vkit::VString kQ7DataIndexFileExtension;            // "Q7Indx"
extern const vkit::VString kQ7AlternateStructureFileExtension;   // "Q7A"
extern const vkit::VString kQ7LibraryPackageExtension;           // "Q7Library"
extern const vkit::VString kQ7LibraryFileExtension;              // "QIL"
extern const vkit::VString kQ7JournalFileExtension;              // "journal"
extern const vkit::VString kQ7FormulaFileExtension;              // "qfr"
extern const vkit::VString kQ7QueryFileExtension;                // "q7f"
extern const vkit::VString kQ7LabelFileExtension;                // "qlb"
extern const vkit::VString kQ7LinkFileExtension;                 // "Q7Link"
extern const vkit::VString kQ7PreferencesExtension;              // "Q7Preferences"
extern const vkit::VString kQ7SettingsExtension;                 // "Q7Settings"
extern const vkit::VString kQ7SolutionExtension;                 // "Q7Solution"
extern const vkit::VString kQ7ProjectExtension;                  // "Q7Project"
extern const vkit::VString kQ7FormExtension;                     // "Q7Form"
extern const vkit::VString kQ7StructureCatalogExtension;         // "Q7Catalog"
extern const vkit::VString kQ7EntityModelsExtension;             // "Q7EntityModels"
extern const vkit::VString kQ7SyncHeaderExtension;               // "Q7SyncHeader"
extern const vkit::VString kQ7SyncDataExtension;                 // "Q7SyncData"
extern const vkit::VString kQ7MethodExtension;                   // "Q7Method"
extern const vkit::VString kQ7FormMethodExtension;               // "Q7FormMethod"
extern const vkit::VString kQ7EventHandlerExtension;             // "Q7EventHandler"
extern const vkit::VString kQ7TriggerExtension;                  // "Q7Trigger"

// File type identifiers.
extern const vkit::VString kQ7PackageFileKind;
extern const vkit::VString kQ7StructureFileKind;
extern const vkit::VString kQ7InterpretedStructureFileKind;
extern const vkit::VString kQ7CompiledStructureFileKind;
extern const vkit::VString kQ7DataFileKind;
extern const vkit::VString kQ7LibraryPackageFileKind;
extern const vkit::VString kQ7LibraryFileKind;
extern const vkit::VString kQ7JournalFileKind;
extern const vkit::VString kQ7MethodFileKind;
extern const vkit::VString kQ7FormMethodFileKind;
extern const vkit::VString kQ7FormulaFileKind;
extern const vkit::VString kQ7QueryFileKind;
extern const vkit::VString kQ7LabelFileKind;
extern const vkit::VString kQ7LinkFileKind;
extern const vkit::VString kQ7PreferencesFileKind;
extern const vkit::VString kQ7SettingsFileKind;
extern const vkit::VString kQ7SolutionFileKind;
extern const vkit::VString kQ7ProjectFileKind;
extern const vkit::VString kQ7StructureCatalogKind;
extern const vkit::VString kQ7FormFileKind;
extern const vkit::VString kQ7ListFileKind;
extern const vkit::VString kQ7EventHandlerKind;
extern const vkit::VString kQ7SQLScriptKind;  // "public.sql"

// Fixed folder and file names.
extern const vkit::VString kQ7LogFolderName;          // "Logs"
extern const vkit::VString kQ7DefaultDataFolderName;  // "Default Data"
extern const vkit::VString kQ7DefaultDataFileName;    // "Default"

}  // namespace q7
