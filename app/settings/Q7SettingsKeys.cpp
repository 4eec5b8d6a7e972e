#include "app/settings/Q7SettingsKeys.h"

// The keys are made in this order when the program loads, and destroyed in the
// reverse order at exit.

#define Q7_SETTINGS_ROOT Q7_DOMAIN_PREFIX

namespace q7 {

using namespace vkit;

namespace PrefsInfos {
const StBagKeyWithDefault<VString, VString> prefs_kind(Q7_SETTINGS_ROOT "", "prefs_kind", VString());
const StBagKeyWithDefault<sLONG, VLong> prefs_version(Q7_SETTINGS_ROOT "", "prefs_version", 0);
}  // namespace PrefsInfos

namespace PrefsQ7 {
const StBagKeyWithDefault<EQ7StartupMode, VLong> startup_mode(Q7_SETTINGS_ROOT "/general/automatisms", "startup_mode",
                                                              EQ7StartupMode(4));
const StBagKeyWithDefault<bool, VBoolean> automatic_exit_design(Q7_SETTINGS_ROOT "/general/automatisms",
                                                                "automatic_exit_design", false);
const StBagKeyWithDefault<sLONG, VLong> automatic_form_creation(Q7_SETTINGS_ROOT "/general/automatisms",
                                                                "automatic_form_creation", 2);
}  // namespace PrefsQ7

namespace PrefsQ7 {
namespace Tabbing {
const StBagKeyWithDefault<EQ7TabbingMode, VLong> mode(Q7_SETTINGS_ROOT "/general/tabbing", "mode", EQ7TabbingMode(0));
}
}  // namespace PrefsQ7

namespace PrefsQ7 {
namespace sdi_floating_window {
const StBagKeyWithDefault<sLONG, VLong> mode(Q7_SETTINGS_ROOT "/general/sdi_floating_window", "mode", 0);
}
}  // namespace PrefsQ7

namespace PrefsQ7 {
namespace NewDatabase {
const StBagKeyWithDefault<bool, VBoolean> automatic_backup_strategy(Q7_SETTINGS_ROOT "/general/new_databases",
                                                                    "automatic_backup_strategy", true);
const StBagKeyWithDefault<bool, VBoolean> create_package(Q7_SETTINGS_ROOT "/general/new_databases", "create_package",
                                                         true);
const StBagKeyWithDefault<sLONG, VLong> dialect(Q7_SETTINGS_ROOT "/general/new_databases", "dialect", 0);
}  // namespace NewDatabase
}  // namespace PrefsQ7

namespace PrefsQ7 {
namespace Documentation {
const StBagKeyWithDefault<bool, VBoolean> download_missing(Q7_SETTINGS_ROOT "/general/documentation",
                                                           "download_missing", false);
const StBagKeyWithDefault<VString, VString> local_path(Q7_SETTINGS_ROOT "/general/documentation", "local_path",
                                                       VString(":xliff:AppCommonLocalDoc"));
const StBagKeyWithDefault<VString, VString> source(Q7_SETTINGS_ROOT "/general/documentation", "source", VString("url"));
const StBagKeyWithDefault<VString, VString> url(Q7_SETTINGS_ROOT "/general/documentation", "url",
                                                VString(":xliff:GeneralDocUrl"));
}  // namespace Documentation
}  // namespace PrefsQ7

namespace PrefsFormEditor {
const StBagKeyWithDefault<bool, VBoolean> auto_alignment(Q7_SETTINGS_ROOT "/form_editor/move", "auto_alignment", false);
const StBagKeyWithDefault<sLONG, VLong> auto_scroll(Q7_SETTINGS_ROOT "/form_editor/move", "auto_scroll", 0);
const StBagKeyWithDefault<sLONG, VLong> step_using_keyboard(Q7_SETTINGS_ROOT "/form_editor/move", "step_using_keyboard",
                                                            20);
}  // namespace PrefsFormEditor

namespace PrefsFormEditor {
const StBagKeyWithDefault<ExtraDescriptionShown, VLong> default_shield(Q7_SETTINGS_ROOT "/form_editor/display",
                                                                       "default_shield", ExtraDescriptionShown(1));
const StBagKeyWithDefault<bool, VBoolean> inherited_form(Q7_SETTINGS_ROOT "/form_editor/display", "inherited_form",
                                                         true);
const StBagKeyWithDefault<bool, VBoolean> limits(Q7_SETTINGS_ROOT "/form_editor/display", "limits", true);
const StBagKeyWithDefault<bool, VBoolean> markers(Q7_SETTINGS_ROOT "/form_editor/display", "markers", true);
const StBagKeyWithDefault<bool, VBoolean> page_0(Q7_SETTINGS_ROOT "/form_editor/display", "page_0", true);
const StBagKeyWithDefault<bool, VBoolean> paper(Q7_SETTINGS_ROOT "/form_editor/display", "paper", true);
const StBagKeyWithDefault<bool, VBoolean> rulers(Q7_SETTINGS_ROOT "/form_editor/display", "rulers", true);
}  // namespace PrefsFormEditor

namespace PrefsFormEditor {
namespace MarkerColor {
const StBagKeyWithDefault<sLONG, VLong> alpha(Q7_SETTINGS_ROOT "/form_editor/marker/color", "alpha", 255);
const StBagKeyWithDefault<sLONG, VLong> red(Q7_SETTINGS_ROOT "/form_editor/marker/color", "red", 0);
const StBagKeyWithDefault<sLONG, VLong> green(Q7_SETTINGS_ROOT "/form_editor/marker/color", "green", 0);
const StBagKeyWithDefault<sLONG, VLong> blue(Q7_SETTINGS_ROOT "/form_editor/marker/color", "blue", 0);
}  // namespace MarkerColor
}  // namespace PrefsFormEditor

namespace PrefsMethodEditor {
const StBagKeyWithDefault<sBYTE, VByte> syntax_style(Q7_SETTINGS_ROOT "/method_editor", "syntax_style", 0);
}  // namespace PrefsMethodEditor

namespace PrefsMethodEditor {
const StPackedDictionaryKey syntax("syntax");
const StPackedDictionaryKey kind("kind");
const StPackedDictionaryKey color("color");
const StPackedDictionaryKey style("style");
const StPackedDictionaryKey bold("bold");
const StPackedDictionaryKey italic("italic");
const StPackedDictionaryKey underline("underline");
}  // namespace PrefsMethodEditor

namespace PrefsMethodEditor {
const StBagKeyWithDefault<VString, VString> font_name(Q7_SETTINGS_ROOT "/method_editor/general", "font_name",
                                                      VString("default_font"));
const StBagKeyWithDefault<sLONG, VLong> font_size(Q7_SETTINGS_ROOT "/method_editor/general", "font_size", 12);
}  // namespace PrefsMethodEditor

namespace PrefsMethodEditor {
const StBagKeyWithDefault<sLONG, VLong> indentation(Q7_SETTINGS_ROOT "/method_editor/options", "indentation", 10);
const StBagKeyWithDefault<bool, VBoolean> show_line_numbers(Q7_SETTINGS_ROOT "/method_editor/options",
                                                            "show_line_numbers", true);
const StBagKeyWithDefault<bool, VBoolean> show_lists(Q7_SETTINGS_ROOT "/method_editor/options", "show_lists", true);
const StBagKeyWithDefault<bool, VBoolean> suggest_constants(Q7_SETTINGS_ROOT "/method_editor/options",
                                                            "suggest_constants", true);
const StBagKeyWithDefault<bool, VBoolean> suggest_variables(Q7_SETTINGS_ROOT "/method_editor/options",
                                                            "suggest_variables", true);
const StBagKeyWithDefault<bool, VBoolean> suggest_tables(Q7_SETTINGS_ROOT "/method_editor/options", "suggest_tables",
                                                         true);
const StBagKeyWithDefault<bool, VBoolean> hilite_execution_line(Q7_SETTINGS_ROOT "/method_editor/options",
                                                                "hilite_execution_line", true);
const StBagKeyWithDefault<bool, VBoolean> show_tabulation_line(Q7_SETTINGS_ROOT "/method_editor/options",
                                                               "show_tabulation_line", true);
const StBagKeyWithDefault<bool, VBoolean> show_blocks_lines(Q7_SETTINGS_ROOT "/method_editor/options",
                                                            "show_blocks_lines", true);
const StBagKeyWithDefault<bool, VBoolean> autohide_collapse_button(Q7_SETTINGS_ROOT "/method_editor/options",
                                                                   "autohide_collapse_button", false);
const StBagKeyWithDefault<bool, VBoolean> show_blocks_hilite(Q7_SETTINGS_ROOT "/method_editor/options",
                                                             "show_blocks_hilite", false);
const StBagKeyWithDefault<bool, VBoolean> auto_quote(Q7_SETTINGS_ROOT "/method_editor/options", "auto_quote", false);
const StBagKeyWithDefault<VString, VString> character_suggestion_validation(Q7_SETTINGS_ROOT "/method_editor/options",
                                                                            "character_suggestion_validation",
                                                                            VString("tabAndDelimitors"));
const StBagKeyWithDefault<VString, VString> matching_parenthesis_style(Q7_SETTINGS_ROOT "/method_editor/options",
                                                                       "matching_parenthesis_style",
                                                                       VString("noHilite"));
const StBagKeyWithDefault<VString, VString> hilite_same_word(Q7_SETTINGS_ROOT "/method_editor/options",
                                                             "hilite_same_word", VString("box"));
const StBagKeyWithDefault<bool, VBoolean> use_localized_language(Q7_SETTINGS_ROOT "/method_editor/options",
                                                                 "use_localized_language", false);
}  // namespace PrefsMethodEditor

namespace PrefsStructEditor {
const StBagKeyWithDefault<VString, VString> graphic_quality(Q7_SETTINGS_ROOT "/structure", "graphic_quality",
                                                            VString("high"));
const StBagKeyWithDefault<VString, VString> dimmed_folder(Q7_SETTINGS_ROOT "/structure", "dimmed_folder",
                                                          VString("dimmmed"));
const StBagKeyWithDefault<VString, VString> pk_defaultName(Q7_SETTINGS_ROOT "/structure", "pk_defaultName",
                                                           VString("ID"));
const StBagKeyWithDefault<sLONG, VLong> pk_defaultType(Q7_SETTINGS_ROOT "/structure", "pk_defaultType", 4);
}  // namespace PrefsStructEditor

namespace IUPrefs {
const StBagKeyWithDefault<sLONG, VLong> offscreen_type("internal_prefs_q7/private_use", "offscreen_type", -3);
const StBagKeyWithDefault<sLONG, VLong> offscreen_server_type("internal_prefs_q7/private_use", "offscreen_server_type",
                                                              -3);
}  // namespace IUPrefs

namespace IUPrefs {
namespace WindowsPos {
const StBagKeyWithDefault<sBYTE, VByte> window("internal_prefs_q7/windows", "window", 0);
}
}  // namespace IUPrefs

namespace IUPrefs {
namespace WindowsPos {
const StPackedDictionaryKey name("name");
const StPackedDictionaryKey left("left");
const StPackedDictionaryKey top("top");
const StPackedDictionaryKey right("right");
const StPackedDictionaryKey bottom("bottom");
const StPackedDictionaryKey maximized("maximized");
const StPackedDictionaryKey maximized_x("maximized_x");
const StPackedDictionaryKey maximized_y("maximized_y");
}  // namespace WindowsPos
}  // namespace IUPrefs

namespace IUPrefs {
namespace ObjectLib {
const StBagKeyWithDefault<sLONG8, VLong8> thumb_size("internal_prefs_q7/object_lib", "thumb_size", 0);
}
}  // namespace IUPrefs

namespace IUPrefs {
namespace MethodEditorDial {
const StBagKeyWithDefault<sLONG, VLong> template_version("internal_prefs_q7/method_editor_dial", "template_version", 0);
const StBagKeyWithDefault<sLONG, VLong> list_height("internal_prefs_q7/method_editor_dial", "list_height", 0);
const StBagKeyWithDefault<VString, VString> user_lists("internal_prefs_q7/method_editor_dial", "user_lists",
                                                       VString("0/0/0/0/0/0/0/0"));
const StBagKeyWithDefault<VString, VString> selected_submenus("internal_prefs_q7/method_editor_dial",
                                                              "selected_submenus", VString("0/0/0/0/0/0/0/0"));
const StBagKeyWithDefault<VString, VString> sizes_of_lists("internal_prefs_q7/method_editor_dial", "sizes_of_lists",
                                                           VString("0/0/0/0/0/0/0/0"));
const StBagKeyWithDefault<VString, VString> selected_plugins("internal_prefs_q7/method_editor_dial", "selected_plugins",
                                                             VString("///////"));
}  // namespace MethodEditorDial
}  // namespace IUPrefs

namespace IUPrefs {
namespace LayoutEditor {
const StBagKeyWithDefault<bool, VBoolean> show_props("internal_prefs_q7/layout_editor", "show_props", true);
const StBagKeyWithDefault<bool, VBoolean> show_tools("internal_prefs_q7/layout_editor", "show_tools", true);
const StBagKeyWithDefault<bool, VBoolean> use_list("internal_prefs_q7/layout_editor", "use_list", true);
const StBagKeyWithDefault<bool, VBoolean> use_themes("internal_prefs_q7/layout_editor", "use_themes", true);
const StBagKeyWithDefault<bool, VBoolean> show_more("internal_prefs_q7/layout_editor", "show_more", true);
const StBagKeyWithDefault<bool, VBoolean> fold_tools("internal_prefs_q7/layout_editor", "fold_tools", true);
const StBagKeyWithDefault<VString, VString> prop_list_themes_shown("internal_prefs_q7/layout_editor",
                                                                   "prop_list_themes_shown", VString());
const StBagKeyWithDefault<VString, VString> objects_template("internal_prefs_q7/layout_editor", "objects_template",
                                                             VString());
}  // namespace LayoutEditor
}  // namespace IUPrefs

namespace IUPrefs {
namespace ScriptAppsParameters {
const StBagKeyWithDefault<sWORD, VWord> zero("internal_prefs_q7/AsciiZeroSuivant", "zero", sWORD(48));
const StBagKeyWithDefault<sWORD, VWord> suivant("internal_prefs_q7/AsciiZeroSuivant", "suivant", 0);
const StBagKeyWithDefault<sWORD, VWord> not_use_long_date("internal_prefs_q7/AsciiZeroSuivant", "not_use_long_date", 0);
}  // namespace ScriptAppsParameters
}  // namespace IUPrefs

namespace IUPrefs {
namespace Backup {
const StBagKeyWithDefault<sBYTE, VByte> completion("internal_prefs_q7/backup", "completion", 0);
const StBagKeyWithDefault<VString, VString> backup_path("internal_prefs_q7/backup", "backup_path", VString());
const StBagKeyWithDefault<VString, VString> data_path("internal_prefs_q7/backup", "data_path", VString());
const StBagKeyWithDefault<VString, VString> structure_path("internal_prefs_q7/backup", "structure_path", VString());
}  // namespace Backup
}  // namespace IUPrefs

namespace IUPrefs {
namespace Explorer {
const StBagKeyWithDefault<sLONG, VLong> default_page("internal_prefs_q7/explorer", "default_page", 2);
}
}  // namespace IUPrefs

namespace SettingsGeneral {
const StBagKeyWithDefault<VString, VString> font_name(Q7_SETTINGS_ROOT "/general/font", "font_name",
                                                      VString("default_font"));
const StBagKeyWithDefault<sLONG, VLong> font_size(Q7_SETTINGS_ROOT "/general/font", "font_size", 12);
}  // namespace SettingsGeneral

namespace SettingsGeneral {
const StBagKeyWithDefault<bool, VBoolean> execute_host_database_event(Q7_SETTINGS_ROOT "/general",
                                                                      "execute_host_database_event", false);
}  // namespace SettingsGeneral

namespace SettingsMover {
const StBagKeyWithDefault<sLONG, VLong> always_display_dialog(Q7_SETTINGS_ROOT "/general/mover",
                                                              "always_display_dialog", 0);
const StBagKeyWithDefault<ActionType, VLong> filters(Q7_SETTINGS_ROOT "/general/mover", "filters", ActionType(2));
const StBagKeyWithDefault<ActionType, VLong> forms(Q7_SETTINGS_ROOT "/general/mover", "forms", ActionType(2));
const StBagKeyWithDefault<ActionType, VLong> lists(Q7_SETTINGS_ROOT "/general/mover", "lists", ActionType(2));
const StBagKeyWithDefault<bool, VBoolean> log(Q7_SETTINGS_ROOT "/general/mover", "log", false);
const StBagKeyWithDefault<ActionType, VLong> menu_bars(Q7_SETTINGS_ROOT "/general/mover", "menu_bars", ActionType(2));
const StBagKeyWithDefault<ActionType, VLong> pictures(Q7_SETTINGS_ROOT "/general/mover", "pictures", ActionType(2));
const StBagKeyWithDefault<ActionType, VLong> style_sheets(Q7_SETTINGS_ROOT "/general/mover", "style_sheets",
                                                          ActionType(2));
const StBagKeyWithDefault<ActionType, VLong> tables(Q7_SETTINGS_ROOT "/general/mover", "tables", ActionType(1));
const StBagKeyWithDefault<ActionType, VLong> tips(Q7_SETTINGS_ROOT "/general/mover", "tips", ActionType(2));
}  // namespace SettingsMover

namespace SettingsAutoComments {
const StBagKeyWithDefault<bool, VBoolean> activated(Q7_SETTINGS_ROOT "/general/auto_comment", "activated", false);
const StBagKeyWithDefault<VString, VString> use_template(Q7_SETTINGS_ROOT "/general/auto_comment", "use_template",
                                                         VString());
}  // namespace SettingsAutoComments

namespace SettingsDevelopper {
const StBagKeyWithDefault<bool, VBoolean> allow_read_only_structure(Q7_SETTINGS_ROOT "/interface/developper",
                                                                    "allow_read_only_structure", true);
const StBagKeyWithDefault<sLONG, VLong> design_acces(Q7_SETTINGS_ROOT "/interface/developper", "design_acces", 0);
const StBagKeyWithDefault<bool, VBoolean> disable_formula_editor_filtering(Q7_SETTINGS_ROOT "/interface/developper",
                                                                           "disable_formula_editor_filtering", false);
const StBagKeyWithDefault<bool, VBoolean> display_toolbar(Q7_SETTINGS_ROOT "/interface/developper", "display_toolbar",
                                                          true);
}  // namespace SettingsDevelopper

namespace SettingsUser {
const StBagKeyWithDefault<bool, VBoolean> can_change_password(Q7_SETTINGS_ROOT "/interface/user", "can_change_password",
                                                              false);
const StBagKeyWithDefault<sLONG, VLong> default_user(Q7_SETTINGS_ROOT "/interface/user", "default_user", 0);
const StBagKeyWithDefault<bool, VBoolean> display_list(Q7_SETTINGS_ROOT "/interface/user", "display_list", true);
const StBagKeyWithDefault<bool, VBoolean> display_toolbar(Q7_SETTINGS_ROOT "/interface/user", "display_toolbar", false);
const StBagKeyWithDefault<bool, VBoolean> flush_window(Q7_SETTINGS_ROOT "/interface/user", "flush_window", true);
const StBagKeyWithDefault<bool, VBoolean> print_progress(Q7_SETTINGS_ROOT "/interface/user", "print_progress", true);
const StBagKeyWithDefault<bool, VBoolean> sort_list(Q7_SETTINGS_ROOT "/interface/user", "sort_list", true);
const StBagKeyWithDefault<bool, VBoolean> splash_screen(Q7_SETTINGS_ROOT "/interface/user", "splash_screen", true);
const StBagKeyWithDefault<bool, VBoolean> formula_editor_with_full_lists(Q7_SETTINGS_ROOT "/interface/user",
                                                                         "formula_editor_with_full_lists", false);
const StBagKeyWithDefault<bool, VBoolean> sdi_application(Q7_SETTINGS_ROOT "/interface/user", "sdi_application", false);
}  // namespace SettingsUser

namespace SettingsShorcuts {
namespace AddSubform {
const StBagKeyWithDefault<sLONG, VLong> key_code(Q7_SETTINGS_ROOT "/interface/shortcuts/add_subform", "key_code",
                                                 11311);
const StBagKeyWithDefault<bool, VBoolean> alt(Q7_SETTINGS_ROOT "/interface/shortcuts/add_subform", "alt", false);
const StBagKeyWithDefault<bool, VBoolean> command(Q7_SETTINGS_ROOT "/interface/shortcuts/add_subform", "command", true);
const StBagKeyWithDefault<bool, VBoolean> ctrl(Q7_SETTINGS_ROOT "/interface/shortcuts/add_subform", "ctrl", false);
const StBagKeyWithDefault<bool, VBoolean> shift(Q7_SETTINGS_ROOT "/interface/shortcuts/add_subform", "shift", true);
}  // namespace AddSubform
}  // namespace SettingsShorcuts

namespace SettingsShorcuts {
namespace AcceptInputform {
const StBagKeyWithDefault<sLONG, VLong> key_code(Q7_SETTINGS_ROOT "/interface/shortcuts/accept_input_form", "key_code",
                                                 19459);
const StBagKeyWithDefault<bool, VBoolean> alt(Q7_SETTINGS_ROOT "/interface/shortcuts/accept_input_form", "alt", false);
const StBagKeyWithDefault<bool, VBoolean> command(Q7_SETTINGS_ROOT "/interface/shortcuts/accept_input_form", "command",
                                                  false);
const StBagKeyWithDefault<bool, VBoolean> ctrl(Q7_SETTINGS_ROOT "/interface/shortcuts/accept_input_form", "ctrl",
                                               false);
const StBagKeyWithDefault<bool, VBoolean> shift(Q7_SETTINGS_ROOT "/interface/shortcuts/accept_input_form", "shift",
                                                false);
}  // namespace AcceptInputform
}  // namespace SettingsShorcuts

namespace SettingsShorcuts {
namespace CancelInputForm {
const StBagKeyWithDefault<sLONG, VLong> key_code(Q7_SETTINGS_ROOT "/interface/shortcuts/cancel_input_form", "key_code",
                                                 13595);
const StBagKeyWithDefault<bool, VBoolean> alt(Q7_SETTINGS_ROOT "/interface/shortcuts/cancel_input_form", "alt", false);
const StBagKeyWithDefault<bool, VBoolean> command(Q7_SETTINGS_ROOT "/interface/shortcuts/cancel_input_form", "command",
                                                  false);
const StBagKeyWithDefault<bool, VBoolean> ctrl(Q7_SETTINGS_ROOT "/interface/shortcuts/cancel_input_form", "ctrl",
                                               false);
const StBagKeyWithDefault<bool, VBoolean> shift(Q7_SETTINGS_ROOT "/interface/shortcuts/cancel_input_form", "shift",
                                                false);
}  // namespace CancelInputForm
}  // namespace SettingsShorcuts

namespace SettingsInterfaceMisc {
const StBagKeyWithDefault<bool, VBoolean> fields_enterable_in_dialogs(Q7_SETTINGS_ROOT "/interface/misc",
                                                                      "fields_enterable_in_dialogs", true);
const StBagKeyWithDefault<bool, VBoolean> radio_buttons_grouped_by_name(Q7_SETTINGS_ROOT "/interface/misc",
                                                                        "radio_buttons_grouped_by_name", false);
const StBagKeyWithDefault<sLONG, VLong> platform(Q7_SETTINGS_ROOT "/interface/misc", "platform", -1);
const StBagKeyWithDefault<sLONG, VLong> mac_auto_platform(Q7_SETTINGS_ROOT "/interface/misc", "mac_auto_platform", -1);
const StBagKeyWithDefault<sLONG, VLong> win_auto_platform(Q7_SETTINGS_ROOT "/interface/misc", "win_auto_platform", -1);
const StBagKeyWithDefault<bool, VBoolean> prevent_drop_not_coming_from_q7(Q7_SETTINGS_ROOT "/interface/misc",
                                                                          "prevent_drop_not_coming_from_q7", false);
}  // namespace SettingsInterfaceMisc

namespace SettingsCompiler {
const StBagKeyWithDefault<sLONG, VLong> compilation_path(Q7_SETTINGS_ROOT "/compiler/options", "compilation_path", 1);
const StBagKeyWithDefault<bool, VBoolean> display_warnings(Q7_SETTINGS_ROOT "/compiler/options", "display_warnings",
                                                           false);
const StBagKeyWithDefault<bool, VBoolean> error_file(Q7_SETTINGS_ROOT "/compiler/options", "error_file", false);
const StBagKeyWithDefault<sLONG, VLong> initialize_local_variables(Q7_SETTINGS_ROOT "/compiler/options",
                                                                   "initialize_local_variables", 1);
const StBagKeyWithDefault<bool, VBoolean> range_checking(Q7_SETTINGS_ROOT "/compiler/options", "range_checking", true);
const StBagKeyWithDefault<bool, VBoolean> symbol_file(Q7_SETTINGS_ROOT "/compiler/options", "symbol_file", false);
const StBagKeyWithDefault<bool, VBoolean> fat_binary(Q7_SETTINGS_ROOT "/compiler/options", "fat_binary", false);
}  // namespace SettingsCompiler

namespace SettingsCompiler {
const StBagKeyWithDefault<sLONG, VLong> default_for_button(Q7_SETTINGS_ROOT "/compiler/typage", "default_for_button",
                                                           2);
const StBagKeyWithDefault<sLONG, VLong> default_for_numeric(Q7_SETTINGS_ROOT "/compiler/typage", "default_for_numeric",
                                                            2);
}  // namespace SettingsCompiler

namespace SettingsCompiler {
namespace MethodSuffix {
const StBagKeyWithDefault<VString, VString> arrays(Q7_SETTINGS_ROOT "/compiler/method_suffix", "arrays",
                                                   VString("Arrays"));
const StBagKeyWithDefault<VString, VString> interprocess_arrays(Q7_SETTINGS_ROOT "/compiler/method_suffix",
                                                                "interprocess_arrays", VString("Arrays_Inter"));
const StBagKeyWithDefault<VString, VString> interprocess_variables(Q7_SETTINGS_ROOT "/compiler/method_suffix",
                                                                   "interprocess_variables",
                                                                   VString("Variables_Inter"));
const StBagKeyWithDefault<VString, VString> methods(Q7_SETTINGS_ROOT "/compiler/method_suffix", "methods",
                                                    VString("Methods"));
const StBagKeyWithDefault<VString, VString> variables(Q7_SETTINGS_ROOT "/compiler/method_suffix", "variables",
                                                      VString("Variables"));
}  // namespace MethodSuffix
}  // namespace SettingsCompiler

namespace SettingsDataStorage {
const StBagKeyWithDefault<bool, VBoolean> allow_data_read_only(Q7_SETTINGS_ROOT "/database/data_storage",
                                                               "allow_data_read_only", false);
const StBagKeyWithDefault<bool, VBoolean> allow_deletion_control(Q7_SETTINGS_ROOT "/database/data_storage",
                                                                 "allow_deletion_control", false);
const StBagKeyWithDefault<bool, VBoolean> use_arobase_as_wildcard(Q7_SETTINGS_ROOT "/database/data_storage",
                                                                  "use_arobase_as_wildcard", false);
}  // namespace SettingsDataStorage

namespace SettingsCacheDBQ7 {
const StBagKeyWithDefault<sLONG, VLong> size_maximum(Q7_SETTINGS_ROOT "/database/cache", "size_maximum", 400);
const StBagKeyWithDefault<sLONG, VLong> size_minimum(Q7_SETTINGS_ROOT "/database/cache", "size_minimum", 100);
const StBagKeyWithDefault<sLONG, VLong> size_reserved(Q7_SETTINGS_ROOT "/database/cache", "size_reserved", 512);
const StBagKeyWithDefault<sLONG, VLong> percentage(Q7_SETTINGS_ROOT "/database/cache", "percentage", 50);
const StBagKeyWithDefault<sLONG, VLong> size_fixed(Q7_SETTINGS_ROOT "/database/cache", "size_fixed", 200);
const StBagKeyWithDefault<bool, VBoolean> adaptative(Q7_SETTINGS_ROOT "/database/cache", "adaptative", true);
const StBagKeyWithDefault<VString, VString> flush_buffer_delay(Q7_SETTINGS_ROOT "/database/cache", "flush_buffer_delay",
                                                               VString("20s"));
const StBagKeyWithDefault<bool, VBoolean> keep_in_physical_memory(Q7_SETTINGS_ROOT "/database/cache",
                                                                  "keep_in_physical_memory", false);
}  // namespace SettingsCacheDBQ7

namespace SettingsCPU {
const StBagKeyWithDefault<sLONG, VLong> for_mono(Q7_SETTINGS_ROOT "/database/cpu_priority", "for_mono", -2);
const StBagKeyWithDefault<sLONG, VLong> for_remote(Q7_SETTINGS_ROOT "/database/cpu_priority", "for_remote", -2);
const StBagKeyWithDefault<sLONG, VLong> for_server(Q7_SETTINGS_ROOT "/database/cpu_priority", "for_server", -2);
}  // namespace SettingsCPU

namespace SettingsIntl {
const StBagKeyWithDefault<sLONG, VLong> object_inversion(Q7_SETTINGS_ROOT "/database/intl", "object_inversion", 0);
}  // namespace SettingsIntl

namespace SettingsDatabaseMisc {
const StBagKeyWithDefault<bool, VBoolean> reload_form_during_print_selection(Q7_SETTINGS_ROOT "/database/misc",
                                                                             "reload_form_during_print_selection",
                                                                             false);
const StBagKeyWithDefault<bool, VBoolean> allow_nested_transactions(Q7_SETTINGS_ROOT "/database/misc",
                                                                    "allow_nested_transactions", true);
const StBagKeyWithDefault<bool, VBoolean> unicode_mode(Q7_SETTINGS_ROOT "/database/misc", "unicode_mode", true);
const StBagKeyWithDefault<bool, VBoolean> period_and_commas_in_numerics(Q7_SETTINGS_ROOT "/database/misc",
                                                                        "period_and_commas_in_numerics", true);
const StBagKeyWithDefault<bool, VBoolean> quicktime_support(Q7_SETTINGS_ROOT "/database/misc", "quicktime_support",
                                                            false);
const StBagKeyWithDefault<bool, VBoolean> store_unicode_tokens(Q7_SETTINGS_ROOT "/database/misc",
                                                               "store_unicode_tokens", true);
const StBagKeyWithDefault<bool, VBoolean> accept_dot_syntax(Q7_SETTINGS_ROOT "/database/misc", "accept_dot_syntax",
                                                            true);
}  // namespace SettingsDatabaseMisc

namespace SettingsDatabaseMisc {
const StBagKeyWithDefault<EStartMode, VLong> startup_environnement(Q7_SETTINGS_ROOT "/general", "startup_environnement",
                                                                   EStartMode(0));
const StBagKeyWithDefault<bool, VBoolean> allow_user_settings(Q7_SETTINGS_ROOT "/general", "allow_user_settings",
                                                              false);
}  // namespace SettingsDatabaseMisc

namespace SettingsServer {
const StBagKeyWithDefault<bool, VBoolean> allow_Q7_remote_connexion(Q7_SETTINGS_ROOT "/server/network/options",
                                                                    "allow_Q7_remote_connexion", true);
const StBagKeyWithDefault<VString, VString> publication_name(Q7_SETTINGS_ROOT "/server/network/options",
                                                             "publication_name", VString());
const StBagKeyWithDefault<sLONG, VLong> publication_port(Q7_SETTINGS_ROOT "/server/network/options", "publication_port",
                                                         19813);
const StBagKeyWithDefault<bool, VBoolean> publish_at_startup(Q7_SETTINGS_ROOT "/server/network/options",
                                                             "publish_at_startup", true);
const StBagKeyWithDefault<bool, VBoolean> use_legacy_network_layer(Q7_SETTINGS_ROOT "/server/network/options",
                                                                   "use_legacy_network_layer", false);
}  // namespace SettingsServer

namespace SettingsServer {
const StBagKeyWithDefault<sLONG, VLong> connections_timeout(Q7_SETTINGS_ROOT "/server/network/client_server",
                                                            "connections_timeout", 1);
const StBagKeyWithDefault<bool, VBoolean> auto_register_clients(Q7_SETTINGS_ROOT "/server/network/client_server",
                                                                "auto_register_clients", false);
const StBagKeyWithDefault<sLONG, VLong> update_resources_folder(Q7_SETTINGS_ROOT "/server/network/client_server",
                                                                "update_resources_folder", 1);
const StBagKeyWithDefault<bool, VBoolean> use_encryption(Q7_SETTINGS_ROOT "/server/network/client_server",
                                                         "use_encryption", false);
}  // namespace SettingsServer

namespace SettingsServer {
namespace SettingsSSO {
const StBagKeyWithDefault<bool, VBoolean> authenticate(Q7_SETTINGS_ROOT "/server/network/sso", "authenticate", false);
const StBagKeyWithDefault<VString, VString> spn(Q7_SETTINGS_ROOT "/server/network/sso", "spn", VString());
}  // namespace SettingsSSO
}  // namespace SettingsServer

namespace SettingsServer {
namespace IPConfig {
const StBagKeyWithDefault<sBYTE, VByte> allow_deny(Q7_SETTINGS_ROOT "/server/ip_config/allow_deny_table", "allow_deny",
                                                   0);
}
}  // namespace SettingsServer

namespace SettingsServer {
namespace IPConfig {
const StPackedDictionaryKey address("address");
const StPackedDictionaryKey allow("allow");
}  // namespace IPConfig
}  // namespace SettingsServer

namespace SettingsServer {
namespace Misc {
const StBagKeyWithDefault<bool, VBoolean> query_by_formula_on_server(Q7_SETTINGS_ROOT "/server/misc",
                                                                     "query_by_formula_on_server", true);
const StBagKeyWithDefault<bool, VBoolean> order_by_formula_on_server(Q7_SETTINGS_ROOT "/server/misc",
                                                                     "order_by_formula_on_server", true);
const StBagKeyWithDefault<bool, VBoolean> query_by_formula_uses_joins(Q7_SETTINGS_ROOT "/server/misc",
                                                                      "query_by_formula_uses_joins", true);
const StBagKeyWithDefault<bool, VBoolean> open_admin_window_at_startup(Q7_SETTINGS_ROOT "/server/misc",
                                                                       "open_admin_window_at_startup", true);
}  // namespace Misc
}  // namespace SettingsServer

namespace SettingsSQL {
const StBagKeyWithDefault<bool, VBoolean> launch_at_startup(Q7_SETTINGS_ROOT "/sql/publication", "launch_at_startup",
                                                            false);
const StBagKeyWithDefault<sLONG, VLong> port_number(Q7_SETTINGS_ROOT "/sql/publication", "port_number", 19812);
const StBagKeyWithDefault<sLONG, VLong> ip_address(Q7_SETTINGS_ROOT "/sql/publication", "ip_address", -1);
const StBagKeyWithDefault<bool, VBoolean> enable_ssl(Q7_SETTINGS_ROOT "/sql/publication", "enable_ssl", false);
const StBagKeyWithDefault<bool, VBoolean> allow_flash_player_requests(Q7_SETTINGS_ROOT "/sql/publication",
                                                                      "allow_flash_player_requests", false);
}  // namespace SettingsSQL

namespace SettingsSQL {
namespace AccessGroups {
const StBagKeyWithDefault<sLONG, VLong> data_read_only(Q7_SETTINGS_ROOT "/sql/access", "data_read_only", 0);
const StBagKeyWithDefault<sLONG, VLong> data_read_write(Q7_SETTINGS_ROOT "/sql/access", "data_read_write", 0);
const StBagKeyWithDefault<sLONG, VLong> full(Q7_SETTINGS_ROOT "/sql/access", "full", 1);
}  // namespace AccessGroups
}  // namespace SettingsSQL

namespace SettingsSQL {
const StBagKeyWithDefault<bool, VBoolean> auto_commit_transactions(Q7_SETTINGS_ROOT "/sql/engine",
                                                                   "auto_commit_transactions", false);
const StBagKeyWithDefault<bool, VBoolean> case_sensitive(Q7_SETTINGS_ROOT "/sql/engine", "case_sensitive", true);
}  // namespace SettingsSQL

namespace SettingsWeb {
const StBagKeyWithDefault<bool, VBoolean> publish_at_startup(Q7_SETTINGS_ROOT "/web/standalone_server/configuration",
                                                             "publish_at_startup", false);
const StBagKeyWithDefault<sLONG, VLong> port_number(Q7_SETTINGS_ROOT "/web/standalone_server/configuration",
                                                    "port_number", 80);
const StBagKeyWithDefault<sLONG, VLong> ip_address(Q7_SETTINGS_ROOT "/web/standalone_server/configuration",
                                                   "ip_address", 0);
const StBagKeyWithDefault<VString, VString> listening_address(Q7_SETTINGS_ROOT "/web/standalone_server/configuration",
                                                              "listening_address", VString());
const StBagKeyWithDefault<bool, VBoolean> allow_ssl(Q7_SETTINGS_ROOT "/web/standalone_server/configuration",
                                                    "allow_ssl", true);
const StBagKeyWithDefault<sLONG, VLong> https_port_number(Q7_SETTINGS_ROOT "/web/standalone_server/configuration",
                                                          "https_port_number", 443);
const StBagKeyWithDefault<bool, VBoolean> reuse_context(Q7_SETTINGS_ROOT "/web/standalone_server/configuration",
                                                        "reuse_context", true);
const StBagKeyWithDefault<bool, VBoolean> automatic_session_management(Q7_SETTINGS_ROOT
                                                                       "/web/standalone_server/configuration",
                                                                       "automatic_session_management", true);
}  // namespace SettingsWeb

namespace SettingsWeb {
const StBagKeyWithDefault<bool, VBoolean> allow_q7sync_urls(Q7_SETTINGS_ROOT "/web/standalone_server/options/filters",
                                                            "allow_q7sync_urls", false);
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Hosts {
const StBagKeyWithDefault<sBYTE, VByte> host(Q7_SETTINGS_ROOT "/web/standalone_server/configuration/hosts", "host", 0);
}
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Hosts {
const StPackedDictionaryKey id("id");
const StPackedDictionaryKey name("name");
const StPackedDictionaryKey html_root("html_root");
const StPackedDictionaryKey home_page("home_page");
}  // namespace Hosts
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Cache {
const StBagKeyWithDefault<bool, VBoolean> use_q7_web_cache(Q7_SETTINGS_ROOT "/web/standalone_server/options/cache",
                                                           "use_q7_web_cache", true);
const StBagKeyWithDefault<sLONG, VLong> cache_max_size(Q7_SETTINGS_ROOT "/web/standalone_server/options/cache",
                                                       "cache_max_size", 524288);
const StBagKeyWithDefault<sLONG, VLong> cached_object_max_size(Q7_SETTINGS_ROOT "/web/standalone_server/options/cache",
                                                               "cached_object_max_size", 512);
}  // namespace Cache
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Processes {
const StBagKeyWithDefault<sLONG, VLong> timeout_for_inactives(Q7_SETTINGS_ROOT
                                                              "/web/standalone_server/options/web_processes",
                                                              "timeout_for_inactives", 480);
const StBagKeyWithDefault<sLONG, VLong> max_concurrent(Q7_SETTINGS_ROOT "/web/standalone_server/options/web_processes",
                                                       "max_concurrent", 100);
const StBagKeyWithDefault<sLONG, VLong> pool_min(Q7_SETTINGS_ROOT "/web/standalone_server/options/web_processes",
                                                 "pool_min", 0);
const StBagKeyWithDefault<sLONG, VLong> pool_max(Q7_SETTINGS_ROOT "/web/standalone_server/options/web_processes",
                                                 "pool_max", 10);
const StBagKeyWithDefault<bool, VBoolean> preemptive(Q7_SETTINGS_ROOT "/web/standalone_server/options/web_processes",
                                                     "preemptive", false);
}  // namespace Processes
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Passwords {
const StBagKeyWithDefault<sLONG, VLong> kind(Q7_SETTINGS_ROOT "/web/standalone_server/options/web_passwords", "kind",
                                             0);
const StBagKeyWithDefault<bool, VBoolean> with_q7_passwords(Q7_SETTINGS_ROOT
                                                            "/web/standalone_server/options/web_passwords",
                                                            "with_q7_passwords", false);
const StBagKeyWithDefault<sLONG, VLong> generic_web_user(Q7_SETTINGS_ROOT
                                                         "/web/standalone_server/options/web_passwords",
                                                         "generic_web_user", 0);
}  // namespace Passwords
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace CharSet {
const StBagKeyWithDefault<bool, VBoolean> send_extended(Q7_SETTINGS_ROOT
                                                        "/web/standalone_server/options/text_conversion",
                                                        "send_extended", false);
const StBagKeyWithDefault<VString, VString> standard_set(Q7_SETTINGS_ROOT
                                                         "/web/standalone_server/options/text_conversion",
                                                         "standard_set", VString("UTF-8"));
}  // namespace CharSet
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace KeepAlive {
const StBagKeyWithDefault<bool, VBoolean> with_keep_alive(Q7_SETTINGS_ROOT "/web/standalone_server/options/keep_alive",
                                                          "with_keep_alive", true);
const StBagKeyWithDefault<sLONG, VLong> requests_number(Q7_SETTINGS_ROOT "/web/standalone_server/options/keep_alive",
                                                        "requests_number", 100);
const StBagKeyWithDefault<sLONG, VLong> timeout(Q7_SETTINGS_ROOT "/web/standalone_server/options/keep_alive", "timeout",
                                                15);
}  // namespace KeepAlive
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Log {
const StBagKeyWithDefault<sLONG, VLong> format(Q7_SETTINGS_ROOT "/web/standalone_server/log", "format", 0);
const StBagKeyWithDefault<VString, VString> tokens(Q7_SETTINGS_ROOT "/web/standalone_server/log", "tokens", VString());
}  // namespace Log
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Log {
namespace Backup {
const StBagKeyWithDefault<sLONG, VLong> mode(Q7_SETTINGS_ROOT "/web/standalone_server/log/backup", "mode", 0);
const StBagKeyWithDefault<VString, VString> hourly(Q7_SETTINGS_ROOT "/web/standalone_server/log/backup", "hourly",
                                                   VString("12;0"));
const StBagKeyWithDefault<VString, VString> daily(Q7_SETTINGS_ROOT "/web/standalone_server/log/backup", "daily",
                                                  VString("7;0"));
const StBagKeyWithDefault<VString, VString> weekly(Q7_SETTINGS_ROOT "/web/standalone_server/log/backup", "weekly",
                                                   VString("1;{0;0}"));
const StBagKeyWithDefault<VString, VString> monthly(Q7_SETTINGS_ROOT "/web/standalone_server/log/backup", "monthly",
                                                    VString("1;1;0"));
const StBagKeyWithDefault<sLONG, VLong> size(Q7_SETTINGS_ROOT "/web/standalone_server/log/backup", "size", 1048576);
}  // namespace Backup
}  // namespace Log
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace WebServices {
const StBagKeyWithDefault<bool, VBoolean> allow_requests(Q7_SETTINGS_ROOT "/web/standalone_server/webservices/server",
                                                         "allow_requests", true);
const StBagKeyWithDefault<VString, VString> name(Q7_SETTINGS_ROOT "/web/standalone_server/webservices/server", "name",
                                                 VString("A_WebService"));
const StBagKeyWithDefault<VString, VString> name_space(Q7_SETTINGS_ROOT "/web/standalone_server/webservices/server",
                                                       "name_space",
                                                       VString("http://www.q7project.org/namespace/default"));
}  // namespace WebServices
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace WebServices {
const StBagKeyWithDefault<VString, VString> wizard_method_prefix(Q7_SETTINGS_ROOT
                                                                 "/web/standalone_server/webservices/client",
                                                                 "wizard_method_prefix", VString("proxy_"));
}
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Misc {
const StBagKeyWithDefault<bool, VBoolean> use_new_context_ref_mode(Q7_SETTINGS_ROOT "/web/standalone_server/misc",
                                                                   "use_new_context_ref_mode", true);
const StBagKeyWithDefault<bool, VBoolean> remove_slash(Q7_SETTINGS_ROOT "/web/standalone_server/misc", "remove_slash",
                                                       false);
const StBagKeyWithDefault<bool, VBoolean> use_contextual_mode(Q7_SETTINGS_ROOT "/web/standalone_server/misc",
                                                              "use_contextual_mode", false);
const StBagKeyWithDefault<bool, VBoolean> use_js_for_entry_control(Q7_SETTINGS_ROOT "/web/standalone_server/misc",
                                                                   "use_js_for_entry_control", false);
const StBagKeyWithDefault<bool, VBoolean> automatic_variables_management(Q7_SETTINGS_ROOT "/web/standalone_server/misc",
                                                                         "automatic_variables_management", false);
}  // namespace Misc
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace REST {
const StBagKeyWithDefault<bool, VBoolean> launch_at_startup(Q7_SETTINGS_ROOT "/web/standalone_server/rest",
                                                            "launch_at_startup", false);
const StBagKeyWithDefault<VString, VString> rest_prefix(Q7_SETTINGS_ROOT "/web/standalone_server/rest", "rest_prefix",
                                                        VString("rest"));
}  // namespace REST
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace REST {
namespace AccessGroups {
const StBagKeyWithDefault<sLONG, VLong> read_write(Q7_SETTINGS_ROOT "/web/standalone_server/rest/access", "read_write",
                                                   0);
}
}  // namespace REST
}  // namespace SettingsWeb

namespace SettingsWebOnRemote {
const StBagKeyWithDefault<bool, VBoolean> publish_at_startup(Q7_SETTINGS_ROOT "/web/remote/configuration",
                                                             "publish_at_startup", false);
const StBagKeyWithDefault<sLONG, VLong> port_number(Q7_SETTINGS_ROOT "/web/remote/configuration", "port_number", 80);
const StBagKeyWithDefault<VString, VString> listening_address(Q7_SETTINGS_ROOT "/web/remote/configuration",
                                                              "listening_address", VString());
const StBagKeyWithDefault<bool, VBoolean> allow_ssl(Q7_SETTINGS_ROOT "/web/remote/configuration", "allow_ssl", true);
const StBagKeyWithDefault<sLONG, VLong> https_port_number(Q7_SETTINGS_ROOT "/web/remote/configuration",
                                                          "https_port_number", 443);
const StBagKeyWithDefault<bool, VBoolean> reuse_context(Q7_SETTINGS_ROOT "/web/remote/configuration", "reuse_context",
                                                        true);
const StBagKeyWithDefault<bool, VBoolean> automatic_session_management(Q7_SETTINGS_ROOT "/web/remote/configuration",
                                                                       "automatic_session_management", true);
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
const StBagKeyWithDefault<sLONG, VLong> ip_address(Q7_SETTINGS_ROOT "/web//configuration", "ip_address", 0);
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
const StBagKeyWithDefault<bool, VBoolean> allow_q7sync_urls(Q7_SETTINGS_ROOT "/web/remote/options/filters",
                                                            "allow_q7sync_urls", false);
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Hosts {
const StBagKeyWithDefault<sBYTE, VByte> host(Q7_SETTINGS_ROOT "/web/remote/configuration/hosts", "host", 0);
}
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Hosts {
const StPackedDictionaryKey id("id");
const StPackedDictionaryKey name("name");
const StPackedDictionaryKey html_root("html_root");
const StPackedDictionaryKey home_page("home_page");
}  // namespace Hosts
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Cache {
const StBagKeyWithDefault<bool, VBoolean> use_q7_web_cache(Q7_SETTINGS_ROOT "/web/remote/options/cache",
                                                           "use_q7_web_cache", true);
const StBagKeyWithDefault<sLONG, VLong> cache_max_size(Q7_SETTINGS_ROOT "/web/remote/options/cache", "cache_max_size",
                                                       524288);
const StBagKeyWithDefault<sLONG, VLong> cached_object_max_size(Q7_SETTINGS_ROOT "/web/remote/options/cache",
                                                               "cached_object_max_size", 512);
}  // namespace Cache
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Processes {
const StBagKeyWithDefault<sLONG, VLong> timeout_for_inactives(Q7_SETTINGS_ROOT "/web/remote/options/web_processes",
                                                              "timeout_for_inactives", 480);
const StBagKeyWithDefault<sLONG, VLong> max_concurrent(Q7_SETTINGS_ROOT "/web/remote/options/web_processes",
                                                       "max_concurrent", 100);
const StBagKeyWithDefault<sLONG, VLong> pool_min(Q7_SETTINGS_ROOT "/web/remote/options/web_processes", "pool_min", 0);
const StBagKeyWithDefault<sLONG, VLong> pool_max(Q7_SETTINGS_ROOT "/web/remote/options/web_processes", "pool_max", 10);
}  // namespace Processes
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Passwords {
const StBagKeyWithDefault<sLONG, VLong> kind(Q7_SETTINGS_ROOT "/web/remote/options/web_passwords", "kind", 0);
const StBagKeyWithDefault<bool, VBoolean> with_q7_passwords(Q7_SETTINGS_ROOT "/web/remote/options/web_passwords",
                                                            "with_q7_passwords", false);
const StBagKeyWithDefault<sLONG, VLong> generic_web_user(Q7_SETTINGS_ROOT "/web/remote/options/web_passwords",
                                                         "generic_web_user", 0);
}  // namespace Passwords
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace CharSet {
const StBagKeyWithDefault<bool, VBoolean> send_extended(Q7_SETTINGS_ROOT "/web/remote/options/text_conversion",
                                                        "send_extended", false);
const StBagKeyWithDefault<VString, VString> standard_set(Q7_SETTINGS_ROOT "/web/remote/options/text_conversion",
                                                         "standard_set", VString("UTF-8"));
}  // namespace CharSet
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace KeepAlive {
const StBagKeyWithDefault<bool, VBoolean> with_keep_alive(Q7_SETTINGS_ROOT "/web/remote/options/keep_alive",
                                                          "with_keep_alive", true);
const StBagKeyWithDefault<sLONG, VLong> requests_number(Q7_SETTINGS_ROOT "/web/remote/options/keep_alive",
                                                        "requests_number", 100);
const StBagKeyWithDefault<sLONG, VLong> timeout(Q7_SETTINGS_ROOT "/web/remote/options/keep_alive", "timeout", 15);
}  // namespace KeepAlive
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Log {
const StBagKeyWithDefault<sLONG, VLong> format(Q7_SETTINGS_ROOT "/web/remote/log", "format", 0);
const StBagKeyWithDefault<VString, VString> tokens(Q7_SETTINGS_ROOT "/web/remote/log", "tokens", VString());
}  // namespace Log
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Log {
namespace Backup {
const StBagKeyWithDefault<sLONG, VLong> mode(Q7_SETTINGS_ROOT "/web/remote/log/backup", "mode", 0);
const StBagKeyWithDefault<VString, VString> hourly(Q7_SETTINGS_ROOT "/web/remote/log/backup", "hourly", VString());
const StBagKeyWithDefault<VString, VString> daily(Q7_SETTINGS_ROOT "/web/remote/log/backup", "daily", VString());
const StBagKeyWithDefault<VString, VString> weekly(Q7_SETTINGS_ROOT "/web/remote/log/backup", "weekly", VString());
const StBagKeyWithDefault<VString, VString> monthly(Q7_SETTINGS_ROOT "/web/remote/log/backup", "monthly", VString());
const StBagKeyWithDefault<sLONG, VLong> size(Q7_SETTINGS_ROOT "/web/remote/log/backup", "size", 1048576);
}  // namespace Backup
}  // namespace Log
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace WebServices {
const StBagKeyWithDefault<bool, VBoolean> allow_requests(Q7_SETTINGS_ROOT "/web/remote/webservices/server",
                                                         "allow_requests", true);
const StBagKeyWithDefault<VString, VString> name(Q7_SETTINGS_ROOT "/web/remote/webservices/server", "name",
                                                 VString("A_WebService"));
const StBagKeyWithDefault<VString, VString> name_space(Q7_SETTINGS_ROOT "/web/remote/webservices/server", "name_space",
                                                       VString("http://www.q7project.org/namespace/default"));
}  // namespace WebServices
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace WebServices {
const StBagKeyWithDefault<VString, VString> wizard_method_prefix(Q7_SETTINGS_ROOT "/web/remote/webservices/client",
                                                                 "wizard_method_prefix", VString("proxy_"));
}
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Misc {
const StBagKeyWithDefault<bool, VBoolean> use_new_context_ref_mode(Q7_SETTINGS_ROOT "/web/remote/misc",
                                                                   "use_new_context_ref_mode", true);
const StBagKeyWithDefault<bool, VBoolean> remove_slash(Q7_SETTINGS_ROOT "/web/remote/misc", "remove_slash", false);
const StBagKeyWithDefault<bool, VBoolean> use_contextual_mode(Q7_SETTINGS_ROOT "/web/remote/misc",
                                                              "use_contextual_mode", false);
const StBagKeyWithDefault<bool, VBoolean> use_js_for_entry_control(Q7_SETTINGS_ROOT "/web/remote/misc",
                                                                   "use_js_for_entry_control", false);
const StBagKeyWithDefault<bool, VBoolean> automatic_variables_management(Q7_SETTINGS_ROOT "/web/remote/misc",
                                                                         "automatic_variables_management", false);
}  // namespace Misc
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace REST {
const StBagKeyWithDefault<bool, VBoolean> launch_at_startup(Q7_SETTINGS_ROOT "/web/remote/rest", "launch_at_startup",
                                                            false);
const StBagKeyWithDefault<VString, VString> rest_prefix(Q7_SETTINGS_ROOT "/web/remote/rest", "rest_prefix",
                                                        VString("rest"));
}  // namespace REST
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace REST {
namespace AccessGroups {
const StBagKeyWithDefault<sLONG, VLong> read_write(Q7_SETTINGS_ROOT "/web/remote/rest/access", "read_write", 0);
}
}  // namespace REST
}  // namespace SettingsWebOnRemote

namespace SettingsPHP {
const StBagKeyWithDefault<VString, VString> ip_address(Q7_SETTINGS_ROOT "/php", "ip_address", VString("localhost"));
const StBagKeyWithDefault<sLONG, VLong> port_number(Q7_SETTINGS_ROOT "/php", "port_number", 8002);
const StBagKeyWithDefault<sLONG, VLong> children_count(Q7_SETTINGS_ROOT "/php", "children_count", 5);
const StBagKeyWithDefault<sLONG, VLong> max_requests(Q7_SETTINGS_ROOT "/php", "max_requests", 500);
const StBagKeyWithDefault<bool, VBoolean> dynamic_interpreter(Q7_SETTINGS_ROOT "/php", "dynamic_interpreter", false);
const StBagKeyWithDefault<bool, VBoolean> external_interpreter(Q7_SETTINGS_ROOT "/php", "external_interpreter", false);
}  // namespace SettingsPHP

namespace SettingsStructure {
const StBagKeyWithDefault<VString, VString> remote_open_mode(Q7_SETTINGS_ROOT "/structure", "remote_open_mode",
                                                             VString("read_only"));
}  // namespace SettingsStructure

namespace SettingsDeployment {
const StBagKeyWithDefault<bool, VBoolean> generate_applications_for_read_only_deployment(
    Q7_SETTINGS_ROOT "/deployment/options", "generate_applications_for_read_only_deployment", false);
}  // namespace SettingsDeployment

namespace PrefsInfos {
const VString kKIND_PREFERENCES("preferences");
const VString kKIND_DB_SETTINGS("database settings");
}  // namespace PrefsInfos
namespace PrefsMethodEditor {
const VString kCHOOSE_DEFAULT_FONT("default_font");
}
namespace PrefsStructEditor {
const VString kGRAPHIC_QUALITY_HIGH("high");
const VString kGRAPHIC_QUALITY_STANDARD("standard");
const VString kFOLDER_DIMMED("dimmmed");
const VString kFOLDER_INVISIBLE("invisible");
const VString kPRIMARY_KEY_NAME("ID");
}  // namespace PrefsStructEditor
namespace IUPrefs {
namespace LayoutEditor {
const VString kLayoutEditorPath("internal_prefs_q7/layout_editor");
}
}  // namespace IUPrefs
namespace SettingsGeneral {
const VString kDEFAULT_FONT("default_font");
}
namespace SettingsWeb {
namespace Hosts {
const VString kDEFAULT_HOST_NAME("Default");
const VString kDEFAULT_HOST_ROOT("WebFolder");
const VString kDEFAULT_HOST_PAGE("index.html");
}  // namespace Hosts
}  // namespace SettingsWeb
namespace SettingsWebOnRemote {
namespace Hosts {
const VString kDEFAULT_HOST_NAME("Default");
const VString kDEFAULT_HOST_ROOT("WebFolder");
const VString kDEFAULT_HOST_PAGE("index.html");
}  // namespace Hosts
}  // namespace SettingsWebOnRemote
namespace SettingsStructure {
const VString kOPEN_READ_ONLY("read_only");
const VString kOPEN_READ_WRITE("read_write");
}  // namespace SettingsStructure

namespace {
template <class K>
void WriteDefault(VValueBag &bag, const K &key) {
  key.SetForcedUsingPath(&bag, key.GetDefault());
}
}  // namespace

void WriteQ7SettingsDefaults(VValueBag &bag) {
  WriteDefault(bag, PrefsInfos::prefs_kind);
  WriteDefault(bag, PrefsInfos::prefs_version);
  WriteDefault(bag, PrefsQ7::startup_mode);
  WriteDefault(bag, PrefsQ7::automatic_exit_design);
  WriteDefault(bag, PrefsQ7::automatic_form_creation);
  WriteDefault(bag, PrefsQ7::Tabbing::mode);
  WriteDefault(bag, PrefsQ7::sdi_floating_window::mode);
  WriteDefault(bag, PrefsQ7::NewDatabase::automatic_backup_strategy);
  WriteDefault(bag, PrefsQ7::NewDatabase::create_package);
  WriteDefault(bag, PrefsQ7::NewDatabase::dialect);
  WriteDefault(bag, PrefsQ7::Documentation::download_missing);
  WriteDefault(bag, PrefsQ7::Documentation::local_path);
  WriteDefault(bag, PrefsQ7::Documentation::source);
  WriteDefault(bag, PrefsQ7::Documentation::url);
  WriteDefault(bag, PrefsFormEditor::auto_alignment);
  WriteDefault(bag, PrefsFormEditor::auto_scroll);
  WriteDefault(bag, PrefsFormEditor::step_using_keyboard);
  WriteDefault(bag, PrefsFormEditor::default_shield);
  WriteDefault(bag, PrefsFormEditor::inherited_form);
  WriteDefault(bag, PrefsFormEditor::limits);
  WriteDefault(bag, PrefsFormEditor::markers);
  WriteDefault(bag, PrefsFormEditor::page_0);
  WriteDefault(bag, PrefsFormEditor::paper);
  WriteDefault(bag, PrefsFormEditor::rulers);
  WriteDefault(bag, PrefsFormEditor::MarkerColor::alpha);
  WriteDefault(bag, PrefsFormEditor::MarkerColor::red);
  WriteDefault(bag, PrefsFormEditor::MarkerColor::green);
  WriteDefault(bag, PrefsFormEditor::MarkerColor::blue);
  WriteDefault(bag, PrefsMethodEditor::font_name);
  WriteDefault(bag, PrefsMethodEditor::font_size);
  WriteDefault(bag, PrefsMethodEditor::indentation);
  WriteDefault(bag, PrefsMethodEditor::show_line_numbers);
  WriteDefault(bag, PrefsMethodEditor::show_lists);
  WriteDefault(bag, PrefsMethodEditor::suggest_constants);
  WriteDefault(bag, PrefsMethodEditor::suggest_variables);
  WriteDefault(bag, PrefsMethodEditor::suggest_tables);
  WriteDefault(bag, PrefsMethodEditor::hilite_execution_line);
  WriteDefault(bag, PrefsMethodEditor::show_tabulation_line);
  WriteDefault(bag, PrefsMethodEditor::show_blocks_lines);
  WriteDefault(bag, PrefsMethodEditor::autohide_collapse_button);
  WriteDefault(bag, PrefsMethodEditor::show_blocks_hilite);
  WriteDefault(bag, PrefsMethodEditor::auto_quote);
  WriteDefault(bag, PrefsMethodEditor::character_suggestion_validation);
  WriteDefault(bag, PrefsMethodEditor::matching_parenthesis_style);
  WriteDefault(bag, PrefsMethodEditor::hilite_same_word);
  WriteDefault(bag, PrefsMethodEditor::use_localized_language);
  WriteDefault(bag, PrefsStructEditor::graphic_quality);
  WriteDefault(bag, PrefsStructEditor::dimmed_folder);
  WriteDefault(bag, PrefsStructEditor::pk_defaultName);
  WriteDefault(bag, PrefsStructEditor::pk_defaultType);
  WriteDefault(bag, IUPrefs::offscreen_type);
  WriteDefault(bag, IUPrefs::offscreen_server_type);
  WriteDefault(bag, IUPrefs::ObjectLib::thumb_size);
  WriteDefault(bag, IUPrefs::MethodEditorDial::template_version);
  WriteDefault(bag, IUPrefs::MethodEditorDial::list_height);
  WriteDefault(bag, IUPrefs::MethodEditorDial::user_lists);
  WriteDefault(bag, IUPrefs::MethodEditorDial::selected_submenus);
  WriteDefault(bag, IUPrefs::MethodEditorDial::sizes_of_lists);
  WriteDefault(bag, IUPrefs::MethodEditorDial::selected_plugins);
  WriteDefault(bag, IUPrefs::LayoutEditor::show_props);
  WriteDefault(bag, IUPrefs::LayoutEditor::show_tools);
  WriteDefault(bag, IUPrefs::LayoutEditor::use_list);
  WriteDefault(bag, IUPrefs::LayoutEditor::use_themes);
  WriteDefault(bag, IUPrefs::LayoutEditor::show_more);
  WriteDefault(bag, IUPrefs::LayoutEditor::fold_tools);
  WriteDefault(bag, IUPrefs::LayoutEditor::prop_list_themes_shown);
  WriteDefault(bag, IUPrefs::LayoutEditor::objects_template);
  WriteDefault(bag, IUPrefs::ScriptAppsParameters::zero);
  WriteDefault(bag, IUPrefs::ScriptAppsParameters::suivant);
  WriteDefault(bag, IUPrefs::ScriptAppsParameters::not_use_long_date);
  WriteDefault(bag, IUPrefs::Backup::backup_path);
  WriteDefault(bag, IUPrefs::Backup::data_path);
  WriteDefault(bag, IUPrefs::Backup::structure_path);
  WriteDefault(bag, IUPrefs::Explorer::default_page);
  WriteDefault(bag, SettingsGeneral::font_name);
  WriteDefault(bag, SettingsGeneral::font_size);
  WriteDefault(bag, SettingsGeneral::execute_host_database_event);
  WriteDefault(bag, SettingsMover::always_display_dialog);
  WriteDefault(bag, SettingsMover::filters);
  WriteDefault(bag, SettingsMover::forms);
  WriteDefault(bag, SettingsMover::lists);
  WriteDefault(bag, SettingsMover::log);
  WriteDefault(bag, SettingsMover::menu_bars);
  WriteDefault(bag, SettingsMover::pictures);
  WriteDefault(bag, SettingsMover::style_sheets);
  WriteDefault(bag, SettingsMover::tables);
  WriteDefault(bag, SettingsMover::tips);
  WriteDefault(bag, SettingsAutoComments::activated);
  WriteDefault(bag, SettingsAutoComments::use_template);
  WriteDefault(bag, SettingsDevelopper::allow_read_only_structure);
  WriteDefault(bag, SettingsDevelopper::design_acces);
  WriteDefault(bag, SettingsDevelopper::disable_formula_editor_filtering);
  WriteDefault(bag, SettingsDevelopper::display_toolbar);
  WriteDefault(bag, SettingsUser::can_change_password);
  WriteDefault(bag, SettingsUser::default_user);
  WriteDefault(bag, SettingsUser::display_list);
  WriteDefault(bag, SettingsUser::display_toolbar);
  WriteDefault(bag, SettingsUser::flush_window);
  WriteDefault(bag, SettingsUser::print_progress);
  WriteDefault(bag, SettingsUser::sort_list);
  WriteDefault(bag, SettingsUser::splash_screen);
  WriteDefault(bag, SettingsUser::formula_editor_with_full_lists);
  WriteDefault(bag, SettingsUser::sdi_application);
  WriteDefault(bag, SettingsShorcuts::AddSubform::key_code);
  WriteDefault(bag, SettingsShorcuts::AddSubform::alt);
  WriteDefault(bag, SettingsShorcuts::AddSubform::command);
  WriteDefault(bag, SettingsShorcuts::AddSubform::ctrl);
  WriteDefault(bag, SettingsShorcuts::AddSubform::shift);
  WriteDefault(bag, SettingsShorcuts::AcceptInputform::key_code);
  WriteDefault(bag, SettingsShorcuts::AcceptInputform::alt);
  WriteDefault(bag, SettingsShorcuts::AcceptInputform::command);
  WriteDefault(bag, SettingsShorcuts::AcceptInputform::ctrl);
  WriteDefault(bag, SettingsShorcuts::AcceptInputform::shift);
  WriteDefault(bag, SettingsShorcuts::CancelInputForm::key_code);
  WriteDefault(bag, SettingsShorcuts::CancelInputForm::alt);
  WriteDefault(bag, SettingsShorcuts::CancelInputForm::command);
  WriteDefault(bag, SettingsShorcuts::CancelInputForm::ctrl);
  WriteDefault(bag, SettingsShorcuts::CancelInputForm::shift);
  WriteDefault(bag, SettingsInterfaceMisc::fields_enterable_in_dialogs);
  WriteDefault(bag, SettingsInterfaceMisc::radio_buttons_grouped_by_name);
  WriteDefault(bag, SettingsInterfaceMisc::platform);
  WriteDefault(bag, SettingsInterfaceMisc::mac_auto_platform);
  WriteDefault(bag, SettingsInterfaceMisc::win_auto_platform);
  WriteDefault(bag, SettingsInterfaceMisc::prevent_drop_not_coming_from_q7);
  WriteDefault(bag, SettingsCompiler::compilation_path);
  WriteDefault(bag, SettingsCompiler::display_warnings);
  WriteDefault(bag, SettingsCompiler::error_file);
  WriteDefault(bag, SettingsCompiler::initialize_local_variables);
  WriteDefault(bag, SettingsCompiler::range_checking);
  WriteDefault(bag, SettingsCompiler::symbol_file);
  WriteDefault(bag, SettingsCompiler::fat_binary);
  WriteDefault(bag, SettingsCompiler::default_for_button);
  WriteDefault(bag, SettingsCompiler::default_for_numeric);
  WriteDefault(bag, SettingsCompiler::MethodSuffix::arrays);
  WriteDefault(bag, SettingsCompiler::MethodSuffix::interprocess_arrays);
  WriteDefault(bag, SettingsCompiler::MethodSuffix::interprocess_variables);
  WriteDefault(bag, SettingsCompiler::MethodSuffix::methods);
  WriteDefault(bag, SettingsCompiler::MethodSuffix::variables);
  WriteDefault(bag, SettingsDataStorage::allow_data_read_only);
  WriteDefault(bag, SettingsDataStorage::allow_deletion_control);
  WriteDefault(bag, SettingsDataStorage::use_arobase_as_wildcard);
  WriteDefault(bag, SettingsCacheDBQ7::size_maximum);
  WriteDefault(bag, SettingsCacheDBQ7::size_minimum);
  WriteDefault(bag, SettingsCacheDBQ7::size_reserved);
  WriteDefault(bag, SettingsCacheDBQ7::percentage);
  WriteDefault(bag, SettingsCacheDBQ7::size_fixed);
  WriteDefault(bag, SettingsCacheDBQ7::adaptative);
  WriteDefault(bag, SettingsCacheDBQ7::flush_buffer_delay);
  WriteDefault(bag, SettingsCacheDBQ7::keep_in_physical_memory);
  WriteDefault(bag, SettingsCPU::for_mono);
  WriteDefault(bag, SettingsCPU::for_remote);
  WriteDefault(bag, SettingsCPU::for_server);
  WriteDefault(bag, SettingsIntl::object_inversion);
  WriteDefault(bag, SettingsDatabaseMisc::reload_form_during_print_selection);
  WriteDefault(bag, SettingsDatabaseMisc::allow_nested_transactions);
  WriteDefault(bag, SettingsDatabaseMisc::unicode_mode);
  WriteDefault(bag, SettingsDatabaseMisc::period_and_commas_in_numerics);
  WriteDefault(bag, SettingsDatabaseMisc::quicktime_support);
  WriteDefault(bag, SettingsDatabaseMisc::store_unicode_tokens);
  WriteDefault(bag, SettingsDatabaseMisc::accept_dot_syntax);
  WriteDefault(bag, SettingsDatabaseMisc::startup_environnement);
  WriteDefault(bag, SettingsDatabaseMisc::allow_user_settings);
  WriteDefault(bag, SettingsServer::allow_Q7_remote_connexion);
  WriteDefault(bag, SettingsServer::publication_name);
  WriteDefault(bag, SettingsServer::publication_port);
  WriteDefault(bag, SettingsServer::publish_at_startup);
  WriteDefault(bag, SettingsServer::use_legacy_network_layer);
  WriteDefault(bag, SettingsServer::connections_timeout);
  WriteDefault(bag, SettingsServer::auto_register_clients);
  WriteDefault(bag, SettingsServer::update_resources_folder);
  WriteDefault(bag, SettingsServer::use_encryption);
  WriteDefault(bag, SettingsServer::SettingsSSO::authenticate);
  WriteDefault(bag, SettingsServer::SettingsSSO::spn);
  WriteDefault(bag, SettingsServer::Misc::query_by_formula_on_server);
  WriteDefault(bag, SettingsServer::Misc::order_by_formula_on_server);
  WriteDefault(bag, SettingsServer::Misc::query_by_formula_uses_joins);
  WriteDefault(bag, SettingsServer::Misc::open_admin_window_at_startup);
  WriteDefault(bag, SettingsSQL::launch_at_startup);
  WriteDefault(bag, SettingsSQL::port_number);
  WriteDefault(bag, SettingsSQL::ip_address);
  WriteDefault(bag, SettingsSQL::enable_ssl);
  WriteDefault(bag, SettingsSQL::allow_flash_player_requests);
  WriteDefault(bag, SettingsSQL::AccessGroups::data_read_only);
  WriteDefault(bag, SettingsSQL::AccessGroups::data_read_write);
  WriteDefault(bag, SettingsSQL::AccessGroups::full);
  WriteDefault(bag, SettingsSQL::auto_commit_transactions);
  WriteDefault(bag, SettingsSQL::case_sensitive);
  WriteDefault(bag, SettingsWeb::publish_at_startup);
  WriteDefault(bag, SettingsWeb::port_number);
  WriteDefault(bag, SettingsWeb::ip_address);
  WriteDefault(bag, SettingsWeb::listening_address);
  WriteDefault(bag, SettingsWeb::allow_ssl);
  WriteDefault(bag, SettingsWeb::https_port_number);
  WriteDefault(bag, SettingsWeb::reuse_context);
  WriteDefault(bag, SettingsWeb::automatic_session_management);
  WriteDefault(bag, SettingsWeb::allow_q7sync_urls);
  WriteDefault(bag, SettingsWeb::Cache::use_q7_web_cache);
  WriteDefault(bag, SettingsWeb::Cache::cache_max_size);
  WriteDefault(bag, SettingsWeb::Cache::cached_object_max_size);
  WriteDefault(bag, SettingsWeb::Processes::timeout_for_inactives);
  WriteDefault(bag, SettingsWeb::Processes::max_concurrent);
  WriteDefault(bag, SettingsWeb::Processes::pool_min);
  WriteDefault(bag, SettingsWeb::Processes::pool_max);
  WriteDefault(bag, SettingsWeb::Processes::preemptive);
  WriteDefault(bag, SettingsWeb::Passwords::kind);
  WriteDefault(bag, SettingsWeb::Passwords::with_q7_passwords);
  WriteDefault(bag, SettingsWeb::Passwords::generic_web_user);
  WriteDefault(bag, SettingsWeb::CharSet::send_extended);
  WriteDefault(bag, SettingsWeb::CharSet::standard_set);
  WriteDefault(bag, SettingsWeb::KeepAlive::with_keep_alive);
  WriteDefault(bag, SettingsWeb::KeepAlive::requests_number);
  WriteDefault(bag, SettingsWeb::KeepAlive::timeout);
  WriteDefault(bag, SettingsWeb::Log::format);
  WriteDefault(bag, SettingsWeb::Log::tokens);
  WriteDefault(bag, SettingsWeb::Log::Backup::mode);
  WriteDefault(bag, SettingsWeb::Log::Backup::hourly);
  WriteDefault(bag, SettingsWeb::Log::Backup::daily);
  WriteDefault(bag, SettingsWeb::Log::Backup::weekly);
  WriteDefault(bag, SettingsWeb::Log::Backup::monthly);
  WriteDefault(bag, SettingsWeb::Log::Backup::size);
  WriteDefault(bag, SettingsWeb::WebServices::allow_requests);
  WriteDefault(bag, SettingsWeb::WebServices::name);
  WriteDefault(bag, SettingsWeb::WebServices::name_space);
  WriteDefault(bag, SettingsWeb::WebServices::wizard_method_prefix);
  WriteDefault(bag, SettingsWeb::Misc::use_new_context_ref_mode);
  WriteDefault(bag, SettingsWeb::Misc::remove_slash);
  WriteDefault(bag, SettingsWeb::Misc::use_contextual_mode);
  WriteDefault(bag, SettingsWeb::Misc::use_js_for_entry_control);
  WriteDefault(bag, SettingsWeb::Misc::automatic_variables_management);
  WriteDefault(bag, SettingsWeb::REST::launch_at_startup);
  WriteDefault(bag, SettingsWeb::REST::rest_prefix);
  WriteDefault(bag, SettingsWeb::REST::AccessGroups::read_write);
  WriteDefault(bag, SettingsWebOnRemote::publish_at_startup);
  WriteDefault(bag, SettingsWebOnRemote::port_number);
  WriteDefault(bag, SettingsWebOnRemote::listening_address);
  WriteDefault(bag, SettingsWebOnRemote::allow_ssl);
  WriteDefault(bag, SettingsWebOnRemote::https_port_number);
  WriteDefault(bag, SettingsWebOnRemote::reuse_context);
  WriteDefault(bag, SettingsWebOnRemote::automatic_session_management);
  WriteDefault(bag, SettingsWebOnRemote::allow_q7sync_urls);
  WriteDefault(bag, SettingsWebOnRemote::Cache::use_q7_web_cache);
  WriteDefault(bag, SettingsWebOnRemote::Cache::cache_max_size);
  WriteDefault(bag, SettingsWebOnRemote::Cache::cached_object_max_size);
  WriteDefault(bag, SettingsWebOnRemote::Processes::timeout_for_inactives);
  WriteDefault(bag, SettingsWebOnRemote::Processes::max_concurrent);
  WriteDefault(bag, SettingsWebOnRemote::Processes::pool_min);
  WriteDefault(bag, SettingsWebOnRemote::Processes::pool_max);
  WriteDefault(bag, SettingsWebOnRemote::Passwords::kind);
  WriteDefault(bag, SettingsWebOnRemote::Passwords::with_q7_passwords);
  WriteDefault(bag, SettingsWebOnRemote::Passwords::generic_web_user);
  WriteDefault(bag, SettingsWebOnRemote::CharSet::send_extended);
  WriteDefault(bag, SettingsWebOnRemote::CharSet::standard_set);
  WriteDefault(bag, SettingsWebOnRemote::KeepAlive::with_keep_alive);
  WriteDefault(bag, SettingsWebOnRemote::KeepAlive::requests_number);
  WriteDefault(bag, SettingsWebOnRemote::KeepAlive::timeout);
  WriteDefault(bag, SettingsWebOnRemote::Log::format);
  WriteDefault(bag, SettingsWebOnRemote::Log::tokens);
  WriteDefault(bag, SettingsWebOnRemote::Log::Backup::mode);
  WriteDefault(bag, SettingsWebOnRemote::Log::Backup::hourly);
  WriteDefault(bag, SettingsWebOnRemote::Log::Backup::daily);
  WriteDefault(bag, SettingsWebOnRemote::Log::Backup::weekly);
  WriteDefault(bag, SettingsWebOnRemote::Log::Backup::monthly);
  WriteDefault(bag, SettingsWebOnRemote::Log::Backup::size);
  WriteDefault(bag, SettingsWebOnRemote::WebServices::allow_requests);
  WriteDefault(bag, SettingsWebOnRemote::WebServices::name);
  WriteDefault(bag, SettingsWebOnRemote::WebServices::name_space);
  WriteDefault(bag, SettingsWebOnRemote::WebServices::wizard_method_prefix);
  WriteDefault(bag, SettingsWebOnRemote::Misc::use_new_context_ref_mode);
  WriteDefault(bag, SettingsWebOnRemote::Misc::remove_slash);
  WriteDefault(bag, SettingsWebOnRemote::Misc::use_contextual_mode);
  WriteDefault(bag, SettingsWebOnRemote::Misc::use_js_for_entry_control);
  WriteDefault(bag, SettingsWebOnRemote::Misc::automatic_variables_management);
  WriteDefault(bag, SettingsWebOnRemote::REST::launch_at_startup);
  WriteDefault(bag, SettingsWebOnRemote::REST::rest_prefix);
  WriteDefault(bag, SettingsWebOnRemote::REST::AccessGroups::read_write);
  WriteDefault(bag, SettingsPHP::ip_address);
  WriteDefault(bag, SettingsPHP::port_number);
  WriteDefault(bag, SettingsPHP::children_count);
  WriteDefault(bag, SettingsPHP::max_requests);
  WriteDefault(bag, SettingsPHP::dynamic_interpreter);
  WriteDefault(bag, SettingsPHP::external_interpreter);
  WriteDefault(bag, SettingsStructure::remote_open_mode);
  WriteDefault(bag, SettingsDeployment::generate_applications_for_read_only_deployment);
}

}  // namespace q7
