#include "data/commands/DataCommandsLibrary.h"

#include "data/commands/ArrayCommands.h"
#include "data/commands/DistinctAttributeCommands.h"
#include "data/commands/QueryCommands.h"
#include "data/commands/QueryStateCommands.h"
#include "data/commands/RecordCommands.h"
#include "data/commands/StructureCommands.h"
#include "data/commands/RelationCommands.h"
#include "data/commands/SelectionArrayCommands.h"
#include "data/commands/SetCommands.h"
#include "data/commands/SortStatisticsCommands.h"
#include "data/commands/SubrecordCommands.h"
#include "data/commands/TransactionCommands.h"
#include "language/engine/catalogue/CommandHandlerRegistry.h"

namespace q7 {

void RegisterDataCommandsLibrary() {
  static const NamedCommandHandler kHandlers[] = {
      {"do_NoDefaultTable", &do_NoDefaultTable},
      {"do_currentdeffile", &do_currentdeffile},
      {"do_SetQueryLimit", &do_SetQueryLimit},
      {"do_GetQueryLimit", &do_GetQueryLimit},
      {"do_SetQueryAndLock", &do_SetQueryAndLock},
      {"do_SetQueryDestination", &do_SetQueryDestination},
      {"do_GetQueryDestination", &do_GetQueryDestination},
      {"do_TriggerAction", &do_TriggerAction},
      {"do_TriggerLevel", &do_TriggerLevel},
      {"do_TriggerAttributes", &do_TriggerAttributes},
      {"do_QueryWithString", &do_QueryWithString},
      // sets, named selections, arrays, the user set and relations
      {"do_createset", &do_createset},
      {"do_deleteset", &do_deleteset},
      {"do_useset", &do_useset},
      {"do_addtoset", &do_addtoset},
      {"do_melangeset", &do_melangeset},
      {"do_createemptyset", &do_createemptyset},
      {"do_saveset", &do_saveset},
      {"do_loadset", &do_loadset},
      {"do_cardinal", &do_cardinal},
      {"do_isdedans", &do_isdedans},
      {"do_copyset", &do_copyset},
      {"do_copysel", &do_copysel},
      {"do_usesel", &do_usesel},
      {"do_killsel", &do_killsel},
      {"do_cutsel", &do_cutsel},
      {"do_reducesel", &do_reducesel},
      {"do_SelFromArray", &do_SelFromArray},
      {"do_SetFromArray", &do_SetFromArray},
      {"do_SetToArrayBoolean", &do_SetToArrayBoolean},
      {"do_SelToArrayLongint", &do_SelToArrayLongint},
      {"do_HighlightRecords", &do_HighlightRecords},
      {"do_CopyUserSet", &do_CopyUserSet},
      {"do_arrtosel", &do_arrtosel},
      {"do_seltoarray", &do_seltoarray},
      {"do_builddistinct", &do_builddistinct},
      {"do_scanindex", &do_scanindex},
      {"do_checkindex", &do_checkindex},
      {"do_SelectionToJSON", &do_SelectionToJSON},
      {"do_JSONToSelection", &do_JSONToSelection},
      {"do_charge", &do_charge},
      {"do_stock", &do_stock},
      {"do_cresur", &do_cresur},
      {"do_retour", &do_retour},
      {"do_retour_old", &do_retour_old},
      {"do_SetLinkAutoLoad", &do_SetLinkAutoLoad},
      {"do_GetAutomaticRelation", &do_GetAutomaticRelation},
      {"do_SetFieldAutomaticRelation", &do_SetFieldAutomaticRelation},
      {"do_GetFieldAutomaticRelation", &do_GetFieldAutomaticRelation},
      {"do_GetSubtableKey", &do_GetSubtableKey},
      // subrecords, and the attribute paths and values of object fields
      {"do_nbrede", &do_nbrede},
      {"do_findesous", &do_findesous},
      {"do_genesous", &do_genesous},
      {"do_FormulaOnSubRecords", &do_FormulaOnSubRecords},
      {"do_trisous", &do_trisous},
      {"do_addsub", &do_addsub},
      {"do_DistinctAttributePaths", &do_DistinctAttributePaths},
      {"do_DistinctAttributeValues", &do_DistinctAttributeValues},
      // Queries, sorts and statistics.
      {"do_Query", &do_Query},
      {"do_QueryByAttribute", &do_QueryByAttribute},
      {"do_QueryByFormula", &do_QueryByFormula},
      {"do_QueryByExample", &do_QueryByExample},
      {"do_QueryWithArray", &do_QueryWithArray},
      {"do_FindKey", &do_FindKey},
      {"do_apply", &do_apply},
      {"do_joinsel", &do_joinsel},
      {"do_groupselect", &do_groupselect},
      {"do_tri", &do_tri},
      {"do_triparformule", &do_triparformule},
      {"do_sommoy", &do_sommoy},
      {"do_stati", &do_stati},
      // records, the structure, transactions, indexes and data files
      {"do_RecordsInSelection", &do_RecordsInSelection},
      {"do_RecordsInTable", &do_RecordsInTable},
      {"do_recnum", &do_recnum},
      {"do_TableFlags", &do_TableFlags},
      {"do_readonlystate", &do_readonlystate},
      {"do_SetReadOnly", &do_SetReadOnly},
      {"do_IsFiedModified", &do_IsFiedModified},
      {"do_ancien", &do_ancien},
      {"do_IsFieldNull", &do_IsFieldNull},
      {"do_SetFieldToNull", &do_SetFieldToNull},
      {"do_wholockedrec", &do_wholockedrec},
      {"do_general", &do_general},
      {"do_gotorec", &do_gotorec},
      {"do_countfiles", &do_countfiles},
      {"do_file", &do_file},
      {"do_field", &do_field},
      {"do_fieldattribute", &do_fieldattribute},
      {"do_getfieldentryattr", &do_getfieldentryattr},
      {"do_getfieldrelattr", &do_getfieldrelattr},
      {"do_gettableproperties", &do_gettableproperties},
      {"do_IsTableNumberValid", &do_IsTableNumberValid},
      {"do_IsFieldNumberValid", &do_IsFieldNumberValid},
      {"do_setfiletitles", &do_setfiletitles},
      {"do_getfiletitles", &do_getfiletitles},
      {"do_setfieldtitles", &do_setfieldtitles},
      {"do_getfieldtitles", &do_getfieldtitles},
      {"do_IsDatabaseLocked", &do_IsDatabaseLocked},
      {"do_StartTransaction", &do_StartTransaction},
      {"do_CommitTransaction", &do_CommitTransaction},
      {"do_RollBackTransaction", &do_RollBackTransaction},
      {"do_InTransaction", &do_InTransaction},
      {"do_PauseTransaction", &do_PauseTransaction},
      {"do_ResumeTransaction", &do_ResumeTransaction},
      {"do_CurrentTransActive", &do_CurrentTransActive},
      {"do_TransactionLevel", &do_TransactionLevel},
      {"do_TruncateTable", &do_TruncateTable},
      {"do_setindex", &do_setindex},
      {"do_CreateIndex", &do_CreateIndex},
      {"do_DropIndex", &do_DropIndex},
  };
  RegisterCommandHandlers(kHandlers);
}

}  // namespace q7
