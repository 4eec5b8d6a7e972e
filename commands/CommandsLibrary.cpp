#include "commands/CommandsLibrary.h"

#include "commands/ArrayCommands.h"
#include "commands/BlobCommands.h"
#include "commands/BlobCompressionCommands.h"
#include "commands/BlobDocumentCommands.h"
#include "commands/BlobTextCommands.h"
#include "commands/BlobVariableCommands.h"
#include "commands/ChannelCommands.h"
#include "commands/CharsetCommands.h"
#include "commands/DocumentCommands.h"
#include "commands/DocumentTable.h"
#include "commands/DocumentTextCommands.h"
#include "commands/ErrorCommands.h"
#include "commands/JSONCommands.h"
#include "commands/LanguageCoreCommands.h"
#include "commands/NumberCommands.h"
#include "commands/PacketCommands.h"
#include "commands/RegexCommands.h"
#include "commands/SerialCommands.h"
#include "commands/TextCommands.h"
#include "commands/VariableChannelCommands.h"
#include "commands/VariableDocumentCommands.h"
#include "language/engine/catalogue/CommandHandlerRegistry.h"
#include "platform/components/CZipComponent.h"

namespace q7 {

void RegisterCommandsLibrary() {
  static const NamedCommandHandler kHandlers[] = {
      // The language itself.
      {"do_countparams", &do_countparams},
      {"do_indefini", &do_indefini},
      {"do_isavar", &do_isavar},
      {"do_isnil", &do_isnil},
      {"do_stringtoptr", &do_stringtoptr},
      {"do_type", &do_type},
      {"do_ValueType", &do_ValueType},
      {"do_efface", &do_efface},
      {"do_forcetyp", &do_forcetyp},
      {"do_ResolvePointer", &do_ResolvePointer},
      {"do_Select", &do_Select},
      {"do_ExecuteMethod", &do_ExecuteMethod},
      {"do_CallMethodInSubform", &do_CallMethodInSubform},
      {"do_exec", &do_exec},
      {"do_CommandName", &do_CommandName},
      {"do_Abort", &do_Abort},
      {"do_Trace", &do_Trace},
      {"do_NoTrace", &do_NoTrace},
      {"do_TrueFalse", &do_TrueFalse},
      {"do_Null", &do_Null},
      {"do_self", &do_self},
      {"do_selfname", &do_selfname},
      // Errors and assertions.
      {"do_OnErrorCall", &do_OnErrorCall},
      {"do_GetOnErrorCall", &do_GetOnErrorCall},
      {"do_GetLastError", &do_GetLastError},
      {"do_Assert", &do_Assert},
      {"do_Asserted", &do_Asserted},
      {"do_GetAssertEnabled", &do_GetAssertEnabled},
      {"do_SetAssertEnabled", &do_SetAssertEnabled},
      {"do_ThrowError", &do_ThrowError},
      // Numbers, dates and times.
      {"do_arrondi", &do_arrondi},
      {"do_trigo", &do_trigo},
      {"do_SquareRoot", &do_SquareRoot},
      {"do_jma", &do_jma},
      {"do_Non", &do_Non},
      {"do_datejour", &do_datejour},
      {"do_heure", &do_heure},
      {"do_hasard", &do_hasard},
      {"do_evdate", &do_evdate},
      {"do_totime", &do_totime},
      {"do_SetCentury", &do_SetCentury},
      {"do_AddtoDate", &do_AddtoDate},
      {"do_SetEpsilon", &do_SetEpsilon},
      {"do_NewUUID", &do_NewUUID},
      {"do_timestamp", &do_timestamp},
      {"do2_timestring", &do2_timestring},
      // JSON.
      {"do_JSONStringify", &do_JSONStringify},
      {"do_JSONStringifyArray", &do_JSONStringifyArray},
      {"do_JSONParse", &do_JSONParse},
      {"do_JSONParseArray", &do_JSONParseArray},
      {"do_JSONResolvePointers", &do_JSONResolvePointers},
      {"do_JSONValidate", &do_JSONValidate},
      {"do_JSONGet", &do_JSONGet},
      {"do_JSONGetArray", &do_JSONGetArray},
      {"do_JSONGetType", &do_JSONGetType},
      {"do_JSONIsDefined", &do_JSONIsDefined},
      {"do_JSONIsEmpty", &do_JSONIsEmpty},
      {"do_JSONGetPropertyNames", &do_JSONGetPropertyNames},
      {"do_JSONSet", &do_JSONSet},
      {"do_JSONSetNull", &do_JSONSetNull},
      {"do_JSONSetArray", &do_JSONSetArray},
      {"do_JSONRemove", &do_JSONRemove},
      {"do_JSONCopy", &do_JSONCopy},
      {"do_OBNew", &do_OBNew},
      {"do_NewJSONArray", &do_NewJSONArray},
      // Arrays.
      {"do_genarray", &do_genarray},
      {"do_arraysize", &do_arraysize},
      {"do_sortarrays", &do_sortarrays},
      {"do_multisortarrays", &do_multisortarrays},
      {"do_copyarray", &do_copyarray},
      {"do_insdelrows", &do_insdelrows},
      {"do_AppendToArray", &do_AppendToArray},
      {"do_findinarray", &do_findinarray},
      {"do_FindInSortedArray", &do_FindInSortedArray},
      // Texts.
      {"do_longueur", &do_longueur},
      {"do_chaine", &do_chaine},
      {"do_num", &do_num},
      {"do_sous_chaine", &do_sous_chaine},
      {"do_majminus", &do_majminus},
      {"do_position", &do_position},
      {"do_carac", &do_carac},
      {"do_ascii", &do_ascii},
      {"do_insertstring", &do_insertstring},
      {"do_deletestring", &do_deletestring},
      {"do_replacestring", &do_replacestring},
      {"do_changechar", &do_changechar},
      {"do_convertcase", &do_convertcase},
      {"do_ConcatString", &do_ConcatString},
      {"do_GetTextKeywords", &do_GetTextKeywords},
      {"do_GetPictureKeywords", &do_GetPictureKeywords},
      {"do_MatchRegex", &do_MatchRegex},
      {"do_ConvertFromText", &do_ConvertFromText},
      // BLOBs.
      {"do_blobsize", &do_blobsize},
      {"do_setblobsize", &do_setblobsize},
      {"do_IntToBlob", &do_IntToBlob},
      {"do_BlobToInt", &do_BlobToInt},
      {"do_LongToBlob", &do_LongToBlob},
      {"do_BlobToLong", &do_BlobToLong},
      {"do_RealToBlob", &do_RealToBlob},
      {"do_BlobToReal", &do_BlobToReal},
      {"do_TextToBlob", &do_TextToBlob},
      {"do_BlobToText", &do_BlobToText},
      {"do_VarToBlob", &do_VarToBlob},
      {"do_BlobToVar", &do_BlobToVar},
      {"do_CopyBlob", &do_CopyBlob},
      {"do_InsertInBlob", &do_InsertInBlob},
      {"do_DeleteInBlob", &do_DeleteInBlob},
      {"do_FileToBlob", &do_FileToBlob},
      {"do_BlobToFile", &do_BlobToFile},
      {"do_CompressBlob", &do_CompressBlob},
      // Documents.
      {"do_opendoc", &do_opendoc},
      {"do_closedocument", &do_closedocument},
      {"do_GetFileSize", &do_GetFileSize},
      {"do_SetFileSize", &do_SetFileSize},
      {"do_GetFilePosition", &do_GetFilePosition},
      {"do_SetFilePosition", &do_SetFilePosition},
      {"do_DocumentToText", &do_DocumentToText},
      {"do_ecrblock", &do_ecrblock},
      {"do_lisblock", &do_lisblock},
      {"do_regle", &do_regle},
      {"do_envvar", &do_envvar},
      {"do_recvar", &do_recvar},
      {"do_timeout", &do_timeout},
      {"do_usefilter", &do_usefilter},
      {"do_envpack", &do_envpack},
      {"do_recpack", &do_recpack},
      {"do_recbuf", &do_recbuf},
      {"do_GetSerialPortMapping", &do_GetSerialPortMapping},
      {"do_TextToDocument", &do_TextToDocument},
      {"do_ExpandBlob", &do_ExpandBlob},
      {"do_GetBlobInfo", &do_GetBlobInfo},
      {"do_ConvertToText", &do_ConvertToText},
  };
  RegisterCommandHandlers(kHandlers);
  // The program's own 'Zip ' component, through which BLOBs become gzip members.
  vkit::RegisterZipComponent();
  InstallDocumentTable();
}

}  // namespace q7
