// The one table of keys of the engine's value bags: the catalogue (structure definition),
// the extra properties in which the program keeps its design attributes, and the small bags
// the engine hands out (context extra data, maintenance scans, journal settings). Plain keys
// name elements and attributes; typed keys read their default from a null bag or a bag
// without the attribute. The text of each key is its own name.
#pragma once

#include "platform/bedrock/values/StBagKeyWithDefault.h"
#include "platform/bedrock/values/StPackedDictionaryKey.h"
#include "platform/bedrock/values/VBoolean.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VUUID.h"

namespace vkit {

// One row of an element ordering table: an element and the child elements written first,
// in this order (unlisted children follow in their own order). A row whose element is null
// ends the table.
struct DBQ7BagOrderingRow {
  const StPackedDictionaryKey* fElement;
  const StPackedDictionaryKey* fChildren[10];
};

// Reorders the elements of a bag named rootKey, and of every bag below it, after the table.
void DBQ7SortElements(VValueBag& bag, const VString& rootKey, const DBQ7BagOrderingRow* ordering);

namespace DBQ7BagKeys {

using BoolKey = StBagKeyWithDefault<bool, VBoolean>;
using LongKey = StBagKeyWithDefault<sLONG, VLong>;
using Long8Key = StBagKeyWithDefault<sLONG8, VLong8>;
using StringKey = StBagKeyWithDefault<VString, VString>;
using UUIDKey = StBagKeyWithDefault<VUUID, VUUID>;

// Plain keys.
inline const StPackedDictionaryKey missing_datatable("missing_datatable");
inline const StPackedDictionaryKey matching_datatable("matching_datatable");
inline const StPackedDictionaryKey datatable_num("datatable_num");
inline const StPackedDictionaryKey table_num("table_num");
inline const StPackedDictionaryKey value("value");
inline const StPackedDictionaryKey record("record");
inline const StPackedDictionaryKey datatable("datatable");
inline const StPackedDictionaryKey records_count("records_count");
inline const StPackedDictionaryKey table_name("table_name");
inline const StPackedDictionaryKey kind("kind");
inline const StPackedDictionaryKey type("type");
inline const StPackedDictionaryKey state("state");
inline const StPackedDictionaryKey base("base");
inline const StPackedDictionaryKey base_extra("base_extra");
inline const StPackedDictionaryKey editor_base_info("editor_base_info");
inline const StPackedDictionaryKey relation("relation");
inline const StPackedDictionaryKey relation_extra("relation_extra");
inline const StPackedDictionaryKey editor_relation_info("editor_relation_info");
inline const StPackedDictionaryKey schema("schema");
inline const StPackedDictionaryKey table("table");
inline const StPackedDictionaryKey table_extra("table_extra");
inline const StPackedDictionaryKey editor_table_info("editor_table_info");
inline const StPackedDictionaryKey field("field");
inline const StPackedDictionaryKey field_extra("field_extra");
inline const StPackedDictionaryKey editor_field_info("editor_field_info");
inline const StPackedDictionaryKey journal_file("journal_file");
inline const StPackedDictionaryKey journal_file_enabled("journal_file_enabled");
inline const StPackedDictionaryKey tip("tip");
inline const StPackedDictionaryKey comment("comment");
inline const StPackedDictionaryKey format("format");
inline const StPackedDictionaryKey related_field("related_field");
inline const StPackedDictionaryKey index("index");
inline const StPackedDictionaryKey field_ref("field_ref");
inline const StPackedDictionaryKey table_ref("table_ref");
inline const StPackedDictionaryKey index_ref("index_ref");
inline const StPackedDictionaryKey primary_key("primary_key");
inline const StPackedDictionaryKey field_name("field_name");
inline const StPackedDictionaryKey field_uuid("field_uuid");
inline const StPackedDictionaryKey coordinates("coordinates");
inline const StPackedDictionaryKey color("color");
inline const StPackedDictionaryKey qt_spatial_settings("qt_spatial_settings");
inline const StPackedDictionaryKey wedd("wedd");
inline const StPackedDictionaryKey data_file_path("data_file_path");
inline const StPackedDictionaryKey collation_locale("collation_locale");
inline const StPackedDictionaryKey temp_folder("temp_folder");

// Booleans, default false.
inline const BoolKey entry_autofill("entry_autofill", false);
inline const BoolKey entry_wildchar("entry_wildchar", false);
inline const BoolKey entry_create("entry_create", false);
inline const BoolKey auto_load_Nto1("auto_load_Nto1", false);
inline const BoolKey auto_load_1toN("auto_load_1toN", false);
inline const BoolKey foreign_key("foreign_key", false);
inline const BoolKey prevent_journaling("prevent_journaling", false);
inline const BoolKey hide_in_REST("hide_in_REST", false);
inline const BoolKey styled_text("styled_text", false);
inline const BoolKey outside_blob("outside_blob", false);
inline const BoolKey mandatory("mandatory", false);
inline const BoolKey trashed("trashed", false);
inline const BoolKey never_null("never_null", false);
inline const BoolKey not_null("not_null", false);
inline const BoolKey unique("unique", false);
inline const BoolKey unique_keys("unique_keys", false);
inline const BoolKey autosequence("autosequence", false);
inline const BoolKey autogenerate("autogenerate", false);
inline const BoolKey store_as_utf8("store_as_utf8", false);
inline const BoolKey store_as_UUID("store_as_UUID", false);
inline const BoolKey compressed("compressed", false);
inline const BoolKey trigger_load("trigger_load", false);
inline const BoolKey trigger_delete("trigger_delete", false);
inline const BoolKey trigger_update("trigger_update", false);
inline const BoolKey trigger_insert("trigger_insert", false);
inline const BoolKey leave_tag_on_delete("leave_tag_on_delete", false);
inline const BoolKey keep_record_sync_info("keep_record_sync_info", false);
inline const BoolKey structure_opener("structure_opener", false);
inline const BoolKey collapsed("collapsed", false);
inline const BoolKey collator_ignores_middle_wildchar("collator_ignores_middle_wildchar", false);
inline const BoolKey consider_only_dead_chars_for_keywords("consider_only_dead_chars_for_keywords", false);
inline const BoolKey is_remote_context("is_remote_context", false);

// Booleans, default true.
inline const BoolKey enterable("enterable", true);
inline const BoolKey modifiable("modifiable", true);
inline const BoolKey visible("visible", true);
inline const BoolKey keep_record_stamps("keep_record_stamps", true);
inline const BoolKey source_code_available("source_code_available", true);

// 32-bit integers.
inline const LongKey id("id", 0);
inline const LongKey choice_field("choice_field", 0);
inline const LongKey limiting_length("limiting_length", 0);
inline const LongKey text_switch_size("text_switch_size", 0);
inline const LongKey blob_switch_size("blob_switch_size", 0);
inline const LongKey reused_count("reused_count", 0);
inline const LongKey position("position", 0);
inline const LongKey fields_ordering("fields_ordering", 0);
inline const LongKey resman_stamp("resman_stamp", 0);
inline const LongKey source_code_stamp("source_code_stamp", 0);
inline const LongKey intel_code_stamp("intel_code_stamp", 0);
inline const LongKey intel64_code_stamp("intel64_code_stamp", 0);
inline const LongKey last_opening_mode("last_opening_mode", 0);
inline const LongKey displayable_fields_count("displayable_fields_count", 0);
inline const LongKey open_data_one_version_more_recent_mode("open_data_one_version_more_recent_mode", 0);
inline const LongKey task_id("task_id", 0);
inline const LongKey userq7_id("userq7_id", 0);
inline const LongKey client_version("client_version", 0);
inline const LongKey enumeration_id("enumeration_id", -1);
inline const LongKey sql_schema_id("sql_schema_id", 1);
inline const LongKey picture_format("picture_format", 1);
inline const LongKey font_size("font_size", 10);

// 64-bit integers.
inline const Long8Key resman_marker("resman_marker", 0);

// Texts.
inline const StringKey name("name", VString());
inline const StringKey name_Nto1("name_Nto1", VString());
inline const StringKey name_1toN("name_1toN", VString());
inline const StringKey package_name("package_name", VString());
inline const StringKey structure_file_name("structure_file_name", VString());
inline const StringKey picture_name("picture_name", VString());
inline const StringKey path("path", VString());
inline const StringKey user_name("user_name", VString());
inline const StringKey host_name("host_name", VString());
inline const StringKey task_name("task_name", VString());
inline const StringKey integrity("integrity", VString("none"));
inline const StringKey multi_line("multi_line", VString("default"));
inline const StringKey sql_schema_name("sql_schema_name", VString("DEFAULT_SCHEMA"));
inline const StringKey font_name("font_name", VString("Arial"));
inline const StringKey folder_selector("folder_selector", VString("data"));

// UUIDs, default the null UUID.
inline const UUIDKey uuid("uuid", VUUID());
inline const UUIDKey client_uid("client_uid", VUUID());

// The order in which a base bag's elements are written (DBQ7SortElements with root "base").
extern const DBQ7BagOrderingRow ordering[];

}  // namespace DBQ7BagKeys

// The keys of a base's journal settings bag.
namespace LogFileBagKey {
inline const StPackedDictionaryKey journal_file("journal_file");
inline const StPackedDictionaryKey datalink("datalink");
inline const StPackedDictionaryKey filepath("filepath");
inline const StPackedDictionaryKey next_filepath("next_filepath");
inline const StPackedDictionaryKey sequence_number("sequence_number");
}  // namespace LogFileBagKey

}  // namespace vkit
