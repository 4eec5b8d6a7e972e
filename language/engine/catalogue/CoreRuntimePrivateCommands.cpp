// The private commands: commands whose name, theme and argument syntax are written here
// rather than in the command syntax file, declared in this order (a later declaration
// may grow the catalogue). Their handlers are bound by name like the ordinary ones.
#include "language/engine/catalogue/CoreRuntimeCommands.h"

#include "language/engine/catalogue/CommandHandlerRegistry.h"
#include "language/engine/catalogue/VLegacyLanguage.h"

namespace q7 {

namespace {

constexpr uint8_t P = kCommandThreadSafe;

constexpr PrivateCommandDeclaration kPrivateCommands[] = {
    {1349, "_Q7_PDFTOPNG : 0 : y ; V", "do_PDFTOPNG", 0},
    {1359, "_Q7_Focus_app : 0", "do_FocusApplication", 0},
    {1360, "L <== _Q7_WAIT FOR EXTERNAL PROCESS : 59 : L ; L'", "do_WaitForExternalProcess", 0},
    {1338, "o <== _Q7_Dump menu bar : 0", "cmd_menu_Dump", 0},
    {1339, "S <== _Q7_Check PropertyList : 0", "cmd_checkproplist", 0},
    {1351, "_Q7_FOLIO DEBUG : 74 : L", "do_FolioDebugOptions", 0},
    {1357, "o <==_Q7_Dump LBColumn Display : 0 : ( * ; a ) | Y", "do_ListboxDumpColumnDisplay", 0},
    {1361, "_Q7 CREATE TABLE FORM : 61 : f ; v ; L ; a ; a", "do_CreateTableForm", 0},
    {1366, "B <== _Q7 Call focus : 5 : a", "do_CallFocus", 0},
    {1380, "o <== _Q7 FOLIO Get pages metrics: 74 : o", "do_FolioGetPagesMetrics", 0},
    {1381, "_Q7 GET USER UI LANGUAGES: 0 : V", "do_GetUserUILanguages", 0},
    {1394, "B <== _Q7 IS FONT DIRECTWRITE: 0 : a", "do_IsFontDirectWrite", 0},
    {1364, "_Q7_SET TABLE FORM CREATION PREF: 0 : L", "do_OverwriteAutomaticFormCreation", 0},
    {1367, "_Q7_INIT_PRINTING: 27 ", "vkit_printing_init", 0},
    {1368, "_Q7_DEINIT_PRINTING: 27 ", "vkit_printing_deinit", 0},
    {1369, "_Q7_PRINTERS LIST : 27 : V ; V' ; V'", "vkit_printing_printerlist", 0},
    {1370, "_Q7_PAPER LIST : 27 : a ; V ; V ; V", "vkit_printing_paperlist", 0},
    {1371, "_Q7_PRINT OPTIONS VALUES: 27 : L ; V ; V' ; V'", "vkit_printing_printoptionsvalues", 0},
    {1372, "S <== _Q7_Get current printer : 27", "vkit_printing_getcurrentprinter", 0},
    {1373, "_Q7_SET CURRENT PRINTER : 27 : a", "vkit_printing_setcurrentprinter", 0},
    {1374, "_Q7_SET PRINT OPTION : 27 : L | a ; L | a ; L' | a'", "vkit_printing_setprintoption", 0},
    {1375, "_Q7_GET PRINT OPTION : 27 : L | a ; y ; y'", "vkit_printing_getprintoption", 0},
    {1376, "_Q7_PRINT SETTINGS : 27 : X | L", "vkit_printing_printsettings", 0},
    {1377, "B <== _Q7_Is Postscript Printer : 27", "vkit_printing_ispostscriptprinter", 0},
    {1378, "_Q7_GET PRINTABLE AREA : 27 : V ; V'", "vkit_printing_getprintablearea", 0},
    {1379, "_Q7_TEST PRINT FORM : 27 : a ; B ; B", "vkit_testprintform", 0},
    {1382, "_Q7_SET PRINT PREVIEW : 27 : B", "vkit_printing_printpreview", 0},
    {1383, "B <== _Q7_Is in print preview : 27", "vkit_printing_isprintingpreview", 0},
    {1384, "_Q7_TEST PRINT: 27 : L ; B ; B ; B", "vkit_testprint", 0},
    {1388, "o <== _Q7 XPS COMPARE: 0 : a ; a ; L'", "do_XPSCompare", 0},
    {1393, "_Q7 FOLIO WINDOW TO PAGE COORDS: 74 : ( * ; a ) | y ; V ; V ; V ; L'", "do_FolioWindowToPageCoords", 0},
    {1396, "WEB GET PROCESSES LIST: 50 : V ; V ; V", "do_GetWebProcessesList", 0},
    {1403, "o <== _Q7 Get Connection Infos: 50", "do_GetConnectionInfos", 0},
    {1398, "L <== Test Cache: 1 : L", "do_TestCache", 0},
    {1404, "B <== _Q7 Compile : 1 : a' ; o ; v'", "do_Compile", 0},
    {1405, "B <== _Q7 PS COMPARE: 0 : a ; a", "do_PSCompare", 0},
    {1420, "B <== _Q7 FOLIO Compare page metrics : 74 : o ; o", "do_FolioComparePagesMetrics", 0},
    {1421, "_Q7 Set External Settings : 1 : B'", "do_SetExternalSettings", 0},
    {1423, "_Q7 VKIT_TRACE : 0 : a ; a", "do_VKITTrace", 0},
    {1435, "B <==_Q7 USE VIRTUAL PRINTER : 0 : B'", "do_UseVirtualPrinter", 0},
    {1436, "o <== DBQ7 Objects : 0", "do_ObjectTrackerInfo", 0},
    {1460, "a <== _Q7_GET_METHOD_TOKENS : 0 : a", "do_GetMethodTokens", P},
    {1467, "a <== _Q7_TOKENIZE : 0 : a; B", "do_TokeniseLine", P},
    {1483, "_Q7_FORCE_DISABLE_TOKENS : 0", "do_DisableTokens", P},
    {1490, "B <== _Q7_SYNTAX_PARSE_STRING : 0 : a", "do_ParseString", P},
    {1492, "a <== _Q7_SYNTAX_PREPROCESS_STRING : 0 : a", "do_TransformString", P},
    {1493, "B <== _Q7_SYNTAX_PARSE_ALL : 0", "do_SyntaxParseAll", P},
    {1494, "B <== _Q7_SYNTAX_PARSE_METHOD : 0 : a", "do_SyntaxParseMethod", P},
    {1496, "E <== _Q7_OB_GET : 0 : o | j; a | L", "do_ObGet", P},
    {1497, "_Q7_OB_SET : 0 : o | j; a | L; E", "do_ObSet", P},
    {1499, "B <== _Q7_SYNTAX_PREPROCESS_METHOD : 0 : a", "do_SyntaxTransformMethod", P},
    {1478, "E <== _Q7 JSON Resolve pointers : 71 : o ; a' ; B'", "do_JSONResolvePointers", 0},
    {1481, "L <== _Q7 Count VMenuBar : 67 ", "do_GetVMenuBarCount", 0},
    {1484, "_Q7 SET DATASOURCE VALUE : 0 : a ; E", "do_DataSourceSetValue", 0},
    {1485, "E <== _Q7 Get datasource value : 0 : a", "do_DataSourceGetValue", 0},
    {1486, "o <== _Q7 Generate JSON Menu  : 0 : a ; a", "cmd_menu_Get_DynamicPopupMenu_ForUnitTest", 0},
    {1487, "L <== _Q7 Get datasource stamp : 0 : a", "do_DataSourceGetStamp", 0},
    {1505, "L <== _Q7 ENABLE SDI : 0 : L", "do_EnableSDI", 0},
    {1521, "L <== _Q7 AB Get error state: 1 : ( * ; a ) | Y", "do_GetErrorState", 0},
    {1522, "o <== _Q7 Export explorer groups : 1", "do_ExportExplorerGroups", 0},
    {1523, "_Q7 IMPORT EXPLORER GROUPS : 1 : o", "do_ImportExplorerGroups", 0},
    {1524, "B <== _Q7 With feature : 1 : a | L", "do_WithFeature", 0},
    {1520, "_Q7 THROW ERROR : 17 : X | (L ; a') | o", "do_ThrowError", P},
};

}  // namespace

std::span<const PrivateCommandDeclaration> GetCoreRuntimePrivateCommands() { return kPrivateCommands; }

void DeclareCoreRuntimePrivateCommands(VLegacyLanguage* language) {
  if (!language) return;
  for (const PrivateCommandDeclaration& row : kPrivateCommands)
    language->DeclarePrivateCommand(row.fNumber, vkit::VString(row.fPrototype), FindCommandHandler(row.fHandler),
                                    row.fFlags);
}

}  // namespace q7
