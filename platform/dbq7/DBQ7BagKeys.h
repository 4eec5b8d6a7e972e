// The keys of the engine's value bags: the structure definition (catalogue) bag, extra
// properties and engine settings. The text of each key is its own name.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace vkit::DBQ7BagKeys {

#define DBQ7_BAG_KEY(name) inline const VString name(#name)
// Root of a definition.
DBQ7_BAG_KEY(uuid);
DBQ7_BAG_KEY(collation_locale);
DBQ7_BAG_KEY(collator_ignores_middle_wildchar);
DBQ7_BAG_KEY(consider_only_dead_chars_for_keywords);
DBQ7_BAG_KEY(table);
DBQ7_BAG_KEY(index);
DBQ7_BAG_KEY(relation);
// Tables and fields.
DBQ7_BAG_KEY(name);
DBQ7_BAG_KEY(id);
DBQ7_BAG_KEY(field);
DBQ7_BAG_KEY(type);
DBQ7_BAG_KEY(limiting_length);
DBQ7_BAG_KEY(never_null);
DBQ7_BAG_KEY(unique);
DBQ7_BAG_KEY(prevent_journaling);
DBQ7_BAG_KEY(leave_tag_on_delete);
DBQ7_BAG_KEY(field_extra);
DBQ7_BAG_KEY(table_extra);
DBQ7_BAG_KEY(enumeration_id);
// Indexes and relations.
DBQ7_BAG_KEY(kind);
DBQ7_BAG_KEY(unique_keys);
DBQ7_BAG_KEY(field_ref);
DBQ7_BAG_KEY(table_ref);
DBQ7_BAG_KEY(name_Nto1);
DBQ7_BAG_KEY(name_1toN);
DBQ7_BAG_KEY(auto_load_Nto1);
DBQ7_BAG_KEY(auto_load_1toN);
DBQ7_BAG_KEY(state);
DBQ7_BAG_KEY(integrity);
DBQ7_BAG_KEY(related_field);
// Primary keys: one element per key field of a table, in key order.
DBQ7_BAG_KEY(primary_key);
DBQ7_BAG_KEY(field_name);
DBQ7_BAG_KEY(field_uuid);
// Extra properties.
DBQ7_BAG_KEY(data_file_path);
// The structure resource container's stamp saved at close, and a client cache's marker.
DBQ7_BAG_KEY(resman_stamp);
DBQ7_BAG_KEY(resman_marker);
#undef DBQ7_BAG_KEY

}  // namespace vkit::DBQ7BagKeys
