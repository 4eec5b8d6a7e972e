// The settings key catalogue: every application preference (namespaces Prefs...
// and IUPrefs...) and every database setting (Settings...) as a typed key that
// knows its element path, attribute name, type and default; plus the plain
// element and attribute names of repeated elements and a few texts used with
// them. A key's name is its namespace,
// "::" and its attribute name (SettingsCacheDBQ7::flush_buffer_delay).
//
// Paths begin with the root element named by the product's reverse-domain
// prefix (Q7_DOMAIN_PREFIX), except those of "internal_prefs_q7", a sibling of
// that root. Keys are made when the program loads and never change; any thread
// may read them. To add a key: declare it here in its namespace, define it in
// Q7SettingsKeys.cpp in the same place, and list it in WriteQ7SettingsDefaults
// when it has a value of its own.
#pragma once

#include "app/settings/Q7FileNames.h"
#include "platform/bedrock/values/StBagKeyWithDefault.h"
#include "platform/bedrock/values/StPackedDictionaryKey.h"
#include "platform/bedrock/values/VBoolean.h"
#include "platform/bedrock/values/VByte.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VWord.h"

namespace q7 {

// Enumerations kept as long integers; their values belong to the code that uses
// the keys.
enum EQ7StartupMode : vkit::sLONG {};
enum EQ7TabbingMode : vkit::sLONG {};
enum ExtraDescriptionShown : vkit::sLONG {};
enum ActionType : vkit::sLONG {};
enum EStartMode : vkit::sLONG {};

namespace PrefsInfos {
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> prefs_kind;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> prefs_version;
}  // namespace PrefsInfos

namespace PrefsQ7 {
extern const vkit::StBagKeyWithDefault<EQ7StartupMode, vkit::VLong> startup_mode;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> automatic_exit_design;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> automatic_form_creation;
}  // namespace PrefsQ7

namespace PrefsQ7 {
namespace Tabbing {
extern const vkit::StBagKeyWithDefault<EQ7TabbingMode, vkit::VLong> mode;
}
}  // namespace PrefsQ7

namespace PrefsQ7 {
namespace sdi_floating_window {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> mode;
}
}  // namespace PrefsQ7

namespace PrefsQ7 {
namespace NewDatabase {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> automatic_backup_strategy;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> create_package;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> dialect;
}  // namespace NewDatabase
}  // namespace PrefsQ7

namespace PrefsQ7 {
namespace Documentation {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> download_missing;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> local_path;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> source;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> url;
}  // namespace Documentation
}  // namespace PrefsQ7

namespace PrefsFormEditor {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> auto_alignment;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> auto_scroll;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> step_using_keyboard;
}  // namespace PrefsFormEditor

namespace PrefsFormEditor {
extern const vkit::StBagKeyWithDefault<ExtraDescriptionShown, vkit::VLong> default_shield;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> inherited_form;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> limits;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> markers;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> page_0;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> paper;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> rulers;
}  // namespace PrefsFormEditor

namespace PrefsFormEditor {
namespace MarkerColor {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> alpha;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> red;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> green;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> blue;
}  // namespace MarkerColor
}  // namespace PrefsFormEditor

namespace PrefsMethodEditor {
extern const vkit::StBagKeyWithDefault<vkit::sBYTE, vkit::VByte> syntax_style;
}  // namespace PrefsMethodEditor

namespace PrefsMethodEditor {
extern const vkit::StPackedDictionaryKey syntax;
extern const vkit::StPackedDictionaryKey kind;
extern const vkit::StPackedDictionaryKey color;
extern const vkit::StPackedDictionaryKey style;
extern const vkit::StPackedDictionaryKey bold;
extern const vkit::StPackedDictionaryKey italic;
extern const vkit::StPackedDictionaryKey underline;
}  // namespace PrefsMethodEditor

namespace PrefsMethodEditor {
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> font_name;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> font_size;
}  // namespace PrefsMethodEditor

namespace PrefsMethodEditor {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> indentation;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> show_line_numbers;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> show_lists;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> suggest_constants;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> suggest_variables;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> suggest_tables;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> hilite_execution_line;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> show_tabulation_line;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> show_blocks_lines;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> autohide_collapse_button;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> show_blocks_hilite;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> auto_quote;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> character_suggestion_validation;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> matching_parenthesis_style;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> hilite_same_word;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_localized_language;
}  // namespace PrefsMethodEditor

namespace PrefsStructEditor {
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> graphic_quality;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> dimmed_folder;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> pk_defaultName;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> pk_defaultType;
}  // namespace PrefsStructEditor

namespace IUPrefs {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> offscreen_type;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> offscreen_server_type;
}  // namespace IUPrefs

namespace IUPrefs {
namespace WindowsPos {
extern const vkit::StBagKeyWithDefault<vkit::sBYTE, vkit::VByte> window;
}
}  // namespace IUPrefs

namespace IUPrefs {
namespace WindowsPos {
extern const vkit::StPackedDictionaryKey name;
extern const vkit::StPackedDictionaryKey left;
extern const vkit::StPackedDictionaryKey top;
extern const vkit::StPackedDictionaryKey right;
extern const vkit::StPackedDictionaryKey bottom;
extern const vkit::StPackedDictionaryKey maximized;
extern const vkit::StPackedDictionaryKey maximized_x;
extern const vkit::StPackedDictionaryKey maximized_y;
}  // namespace WindowsPos
}  // namespace IUPrefs

namespace IUPrefs {
namespace ObjectLib {
extern const vkit::StBagKeyWithDefault<vkit::sLONG8, vkit::VLong8> thumb_size;
}
}  // namespace IUPrefs

namespace IUPrefs {
namespace MethodEditorDial {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> template_version;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> list_height;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> user_lists;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> selected_submenus;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> sizes_of_lists;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> selected_plugins;
}  // namespace MethodEditorDial
}  // namespace IUPrefs

namespace IUPrefs {
namespace LayoutEditor {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> show_props;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> show_tools;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_list;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_themes;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> show_more;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> fold_tools;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> prop_list_themes_shown;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> objects_template;
}  // namespace LayoutEditor
}  // namespace IUPrefs

namespace IUPrefs {
namespace ScriptAppsParameters {
extern const vkit::StBagKeyWithDefault<vkit::sWORD, vkit::VWord> zero;
extern const vkit::StBagKeyWithDefault<vkit::sWORD, vkit::VWord> suivant;
extern const vkit::StBagKeyWithDefault<vkit::sWORD, vkit::VWord> not_use_long_date;
}  // namespace ScriptAppsParameters
}  // namespace IUPrefs

namespace IUPrefs {
namespace Backup {
extern const vkit::StBagKeyWithDefault<vkit::sBYTE, vkit::VByte> completion;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> backup_path;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> data_path;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> structure_path;
}  // namespace Backup
}  // namespace IUPrefs

namespace IUPrefs {
namespace Explorer {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> default_page;
}
}  // namespace IUPrefs

namespace SettingsGeneral {
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> font_name;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> font_size;
}  // namespace SettingsGeneral

namespace SettingsGeneral {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> execute_host_database_event;
}  // namespace SettingsGeneral

namespace SettingsMover {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> always_display_dialog;
extern const vkit::StBagKeyWithDefault<ActionType, vkit::VLong> filters;
extern const vkit::StBagKeyWithDefault<ActionType, vkit::VLong> forms;
extern const vkit::StBagKeyWithDefault<ActionType, vkit::VLong> lists;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> log;
extern const vkit::StBagKeyWithDefault<ActionType, vkit::VLong> menu_bars;
extern const vkit::StBagKeyWithDefault<ActionType, vkit::VLong> pictures;
extern const vkit::StBagKeyWithDefault<ActionType, vkit::VLong> style_sheets;
extern const vkit::StBagKeyWithDefault<ActionType, vkit::VLong> tables;
extern const vkit::StBagKeyWithDefault<ActionType, vkit::VLong> tips;
}  // namespace SettingsMover

namespace SettingsAutoComments {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> activated;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> use_template;
}  // namespace SettingsAutoComments

namespace SettingsDevelopper {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> allow_read_only_structure;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> design_acces;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> disable_formula_editor_filtering;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> display_toolbar;
}  // namespace SettingsDevelopper

namespace SettingsUser {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> can_change_password;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> default_user;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> display_list;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> display_toolbar;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> flush_window;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> print_progress;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> sort_list;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> splash_screen;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> formula_editor_with_full_lists;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> sdi_application;
}  // namespace SettingsUser

namespace SettingsShorcuts {
namespace AddSubform {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> key_code;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> alt;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> command;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> ctrl;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> shift;
}  // namespace AddSubform
}  // namespace SettingsShorcuts

namespace SettingsShorcuts {
namespace AcceptInputform {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> key_code;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> alt;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> command;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> ctrl;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> shift;
}  // namespace AcceptInputform
}  // namespace SettingsShorcuts

namespace SettingsShorcuts {
namespace CancelInputForm {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> key_code;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> alt;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> command;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> ctrl;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> shift;
}  // namespace CancelInputForm
}  // namespace SettingsShorcuts

namespace SettingsInterfaceMisc {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> fields_enterable_in_dialogs;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> radio_buttons_grouped_by_name;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> platform;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> mac_auto_platform;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> win_auto_platform;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> prevent_drop_not_coming_from_q7;
}  // namespace SettingsInterfaceMisc

namespace SettingsCompiler {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> compilation_path;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> display_warnings;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> error_file;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> initialize_local_variables;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> range_checking;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> symbol_file;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> fat_binary;
}  // namespace SettingsCompiler

namespace SettingsCompiler {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> default_for_button;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> default_for_numeric;
}  // namespace SettingsCompiler

namespace SettingsCompiler {
namespace MethodSuffix {
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> arrays;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> interprocess_arrays;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> interprocess_variables;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> methods;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> variables;
}  // namespace MethodSuffix
}  // namespace SettingsCompiler

namespace SettingsDataStorage {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> allow_data_read_only;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> allow_deletion_control;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_arobase_as_wildcard;
}  // namespace SettingsDataStorage

namespace SettingsCacheDBQ7 {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> size_maximum;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> size_minimum;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> size_reserved;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> percentage;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> size_fixed;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> adaptative;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> flush_buffer_delay;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> keep_in_physical_memory;
}  // namespace SettingsCacheDBQ7

namespace SettingsCPU {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> for_mono;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> for_remote;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> for_server;
}  // namespace SettingsCPU

namespace SettingsIntl {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> object_inversion;
}  // namespace SettingsIntl

namespace SettingsDatabaseMisc {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> reload_form_during_print_selection;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> allow_nested_transactions;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> unicode_mode;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> period_and_commas_in_numerics;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> quicktime_support;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> store_unicode_tokens;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> accept_dot_syntax;
}  // namespace SettingsDatabaseMisc

namespace SettingsDatabaseMisc {
extern const vkit::StBagKeyWithDefault<EStartMode, vkit::VLong> startup_environnement;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> allow_user_settings;
}  // namespace SettingsDatabaseMisc

namespace SettingsServer {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> allow_Q7_remote_connexion;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> publication_name;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> publication_port;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> publish_at_startup;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_legacy_network_layer;
}  // namespace SettingsServer

namespace SettingsServer {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> connections_timeout;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> auto_register_clients;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> update_resources_folder;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_encryption;
}  // namespace SettingsServer

namespace SettingsServer {
namespace SettingsSSO {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> authenticate;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> spn;
}  // namespace SettingsSSO
}  // namespace SettingsServer

namespace SettingsServer {
namespace IPConfig {
extern const vkit::StBagKeyWithDefault<vkit::sBYTE, vkit::VByte> allow_deny;
}
}  // namespace SettingsServer

namespace SettingsServer {
namespace IPConfig {
extern const vkit::StPackedDictionaryKey address;
extern const vkit::StPackedDictionaryKey allow;
}  // namespace IPConfig
}  // namespace SettingsServer

namespace SettingsServer {
namespace Misc {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> query_by_formula_on_server;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> order_by_formula_on_server;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> query_by_formula_uses_joins;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> open_admin_window_at_startup;
}  // namespace Misc
}  // namespace SettingsServer

namespace SettingsSQL {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> launch_at_startup;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> port_number;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> ip_address;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> enable_ssl;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> allow_flash_player_requests;
}  // namespace SettingsSQL

namespace SettingsSQL {
namespace AccessGroups {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> data_read_only;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> data_read_write;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> full;
}  // namespace AccessGroups
}  // namespace SettingsSQL

namespace SettingsSQL {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> auto_commit_transactions;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> case_sensitive;
}  // namespace SettingsSQL

namespace SettingsWeb {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> publish_at_startup;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> port_number;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> ip_address;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> listening_address;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> allow_ssl;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> https_port_number;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> reuse_context;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> automatic_session_management;
}  // namespace SettingsWeb

namespace SettingsWeb {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> allow_q7sync_urls;
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Hosts {
extern const vkit::StBagKeyWithDefault<vkit::sBYTE, vkit::VByte> host;
}
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Hosts {
extern const vkit::StPackedDictionaryKey id;
extern const vkit::StPackedDictionaryKey name;
extern const vkit::StPackedDictionaryKey html_root;
extern const vkit::StPackedDictionaryKey home_page;
}  // namespace Hosts
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Cache {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_q7_web_cache;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> cache_max_size;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> cached_object_max_size;
}  // namespace Cache
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Processes {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> timeout_for_inactives;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> max_concurrent;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> pool_min;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> pool_max;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> preemptive;
}  // namespace Processes
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Passwords {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> kind;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> with_q7_passwords;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> generic_web_user;
}  // namespace Passwords
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace CharSet {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> send_extended;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> standard_set;
}  // namespace CharSet
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace KeepAlive {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> with_keep_alive;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> requests_number;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> timeout;
}  // namespace KeepAlive
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Log {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> format;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> tokens;
}  // namespace Log
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Log {
namespace Backup {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> mode;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> hourly;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> daily;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> weekly;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> monthly;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> size;
}  // namespace Backup
}  // namespace Log
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace WebServices {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> allow_requests;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> name;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> name_space;
}  // namespace WebServices
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace WebServices {
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> wizard_method_prefix;
}
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace Misc {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_new_context_ref_mode;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> remove_slash;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_contextual_mode;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_js_for_entry_control;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> automatic_variables_management;
}  // namespace Misc
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace REST {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> launch_at_startup;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> rest_prefix;
}  // namespace REST
}  // namespace SettingsWeb

namespace SettingsWeb {
namespace REST {
namespace AccessGroups {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> read_write;
}
}  // namespace REST
}  // namespace SettingsWeb

namespace SettingsWebOnRemote {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> publish_at_startup;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> port_number;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> listening_address;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> allow_ssl;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> https_port_number;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> reuse_context;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> automatic_session_management;
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> ip_address;
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> allow_q7sync_urls;
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Hosts {
extern const vkit::StBagKeyWithDefault<vkit::sBYTE, vkit::VByte> host;
}
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Hosts {
extern const vkit::StPackedDictionaryKey id;
extern const vkit::StPackedDictionaryKey name;
extern const vkit::StPackedDictionaryKey html_root;
extern const vkit::StPackedDictionaryKey home_page;
}  // namespace Hosts
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Cache {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_q7_web_cache;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> cache_max_size;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> cached_object_max_size;
}  // namespace Cache
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Processes {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> timeout_for_inactives;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> max_concurrent;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> pool_min;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> pool_max;
}  // namespace Processes
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Passwords {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> kind;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> with_q7_passwords;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> generic_web_user;
}  // namespace Passwords
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace CharSet {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> send_extended;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> standard_set;
}  // namespace CharSet
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace KeepAlive {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> with_keep_alive;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> requests_number;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> timeout;
}  // namespace KeepAlive
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Log {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> format;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> tokens;
}  // namespace Log
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Log {
namespace Backup {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> mode;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> hourly;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> daily;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> weekly;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> monthly;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> size;
}  // namespace Backup
}  // namespace Log
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace WebServices {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> allow_requests;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> name;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> name_space;
}  // namespace WebServices
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace WebServices {
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> wizard_method_prefix;
}
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace Misc {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_new_context_ref_mode;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> remove_slash;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_contextual_mode;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> use_js_for_entry_control;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> automatic_variables_management;
}  // namespace Misc
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace REST {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> launch_at_startup;
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> rest_prefix;
}  // namespace REST
}  // namespace SettingsWebOnRemote

namespace SettingsWebOnRemote {
namespace REST {
namespace AccessGroups {
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> read_write;
}
}  // namespace REST
}  // namespace SettingsWebOnRemote

namespace SettingsPHP {
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> ip_address;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> port_number;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> children_count;
extern const vkit::StBagKeyWithDefault<vkit::sLONG, vkit::VLong> max_requests;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> dynamic_interpreter;
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> external_interpreter;
}  // namespace SettingsPHP

namespace SettingsStructure {
extern const vkit::StBagKeyWithDefault<vkit::VString, vkit::VString> remote_open_mode;
}  // namespace SettingsStructure

namespace SettingsDeployment {
extern const vkit::StBagKeyWithDefault<bool, vkit::VBoolean> generate_applications_for_read_only_deployment;
}  // namespace SettingsDeployment

// Texts used with the keys.
namespace PrefsInfos {
extern const vkit::VString kKIND_PREFERENCES;  // "preferences"
extern const vkit::VString kKIND_DB_SETTINGS;  // "database settings"
}  // namespace PrefsInfos
namespace PrefsMethodEditor {
extern const vkit::VString kCHOOSE_DEFAULT_FONT;  // "default_font"
}
namespace PrefsStructEditor {
extern const vkit::VString kGRAPHIC_QUALITY_HIGH;
extern const vkit::VString kGRAPHIC_QUALITY_STANDARD;
extern const vkit::VString kFOLDER_DIMMED;
extern const vkit::VString kFOLDER_INVISIBLE;
extern const vkit::VString kPRIMARY_KEY_NAME;
constexpr vkit::sLONG kPRIMARY_KEY_TYPE_INT32 = 4;
}  // namespace PrefsStructEditor
namespace IUPrefs {
namespace LayoutEditor {
extern const vkit::VString kLayoutEditorPath;
}
}  // namespace IUPrefs
namespace SettingsGeneral {
extern const vkit::VString kDEFAULT_FONT;
}
namespace SettingsWeb {
namespace Hosts {
extern const vkit::VString kDEFAULT_HOST_NAME;
extern const vkit::VString kDEFAULT_HOST_ROOT;
extern const vkit::VString kDEFAULT_HOST_PAGE;
}  // namespace Hosts
}  // namespace SettingsWeb
namespace SettingsWebOnRemote {
namespace Hosts {
extern const vkit::VString kDEFAULT_HOST_NAME;
extern const vkit::VString kDEFAULT_HOST_ROOT;
extern const vkit::VString kDEFAULT_HOST_PAGE;
}  // namespace Hosts
}  // namespace SettingsWebOnRemote
namespace SettingsStructure {
extern const vkit::VString kOPEN_READ_ONLY;
extern const vkit::VString kOPEN_READ_WRITE;
}  // namespace SettingsStructure

// Stores every key with a value of its own (all but the repeated-element keys)
// at its default into bag: the whole catalogue written out, as a default
// settings file holds it.
void WriteQ7SettingsDefaults(vkit::VValueBag &bag);

}  // namespace q7
