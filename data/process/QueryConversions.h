// Query and sort descriptions of the language turned into the engine's objects: query lines
// into an engine query, query settings into query options, sort lines into sorting
// criteria. Values only ever travel as the engine's bound values. Failures give null and
// push nothing (the engine's own errors excepted).
#pragma once

#include "data/language/VQueryLines.h"
#include "data/language/VQuerySettings.h"
#include "data/language/VSortLines.h"
#include "platform/dbq7/CDBQ7Query.h"
#include "platform/dbq7/CDBQ7QueryOptions.h"
#include "platform/dbq7/CDBQ7SortingCriteria.h"
#include "platform/dbq7/CDBQ7Table.h"

namespace q7 {

class VDBLanguageContext;

// The engine's wildcard in text equalities: any run of characters.
constexpr vkit::UniChar kQueryWildcard = u'@';
// The syntax error of a query value that cannot be converted to its field's kind.
constexpr sWORD kErrQ7_QueryValueNotConverted = 54;

// A new query (one reference) or null: a line out of range of the codes, without table or
// field, or with a value that has no toolbox form. A line with an attribute path compares
// the value inside the object field; dates there are JSON texts, read as local dates when
// the language context (may be null) says so. A description holding a formula converts as
// the formula does (QueryFormulas.h).
vkit::CDBQ7Query* ConvertQueryLinesToDBQ7Query(VDBLanguageContext* language, const VQueryLines& lines,
                                               VDBQ7TableProxy* table);

// New options (one reference) for a query run under the settings; current: the table
// context's selection, the search domain for the scopes within the selection.
vkit::CDBQ7QueryOptions* ConvertQuerySettingsToQueryOptions(const VQuerySettings& settings, vkit::CDBQ7Table* table,
                                                            vkit::CDBQ7Selection* current, bool readOnly);
vkit::CDBQ7QueryOptions* CreateStandardQueryOptions(vkit::CDBQ7Table* table, bool readOnly);

// New sorting criteria (one reference) or null: without proxy or engine table, for a
// missing field or a path that cannot be read. A line on a formula, or on a field of
// another table, becomes a formula criterion that the engine evaluates through the
// language for each record. outFlag (may be null) ends false when the last formula met
// was compiled code, true otherwise.
vkit::CDBQ7SortingCriteria* ConvertSortLinesToDBQ7SortingCriteria(const VSortLines& lines, VDBQ7TableProxy* proxy,
                                                                  bool* outFlag);

}  // namespace q7
