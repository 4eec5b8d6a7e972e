// Reads a query written as text into an engine query. Every value of the text becomes a
// bound value of a criterion converted to its field's kind; no part of the text ever
// reaches SQL. The grammar:
//
//   query      := term { conjunction term }
//   conjunction:= "&" | "|" | "#" | "^|" | "and" | "or" | "except"   (words in any case;
//                 "#" and "^|" are "except")
//   term       := "(" query ")" | field comparison value
//   field      := [ "[" table "]" ] name [ path ]      (names in any case; a table other
//                 than the queried one is reached through the relation between them)
//   path       := { "." name | "[" digits "]" | "[]" }  (object fields only, and always)
//   comparison := "=" | "==" | "#" | "##" | "!=" | "<" | "<=" | ">" | ">=" | "%"
//   value      := 'text' | "text" (a doubled quote stands for one) | number | true | false
//                 | null | !yyyy-mm-dd! (a date) | ?hh:mm:ss? (a time)
//
// "=", "#" and "!=" on texts take "@" as any run of characters, as query lines do; "==" and
// "##" compare exactly; "%" is "contains the keyword" (texts only). "= null" and "# null"
// test for null. A text field takes a number as its text, a number field a text that reads
// wholly as a number, a date field a date or a text "yyyy-mm-dd" (or a full time stamp), a
// time field a time, a text "hh:mm:ss" or a number of milliseconds. At a path "[]" means
// any element of the array; a pure date there stands for the whole day.
#pragma once

#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"
#include "platform/dbq7/CDBQ7Field.h"

namespace vkit {

class CDBQ7Query;
class CDBQ7Table;

class CDBQ7QueryTextParser : public VRefCountedObject {
 public:
  explicit CDBQ7QueryTextParser(const CDBQ7Table& table);

  // Appends the criteria of the text to the query. A text that does not read gives
  // VE_DBQ7_INVALID_QUERY (an unknown field or one that cannot be queried by text
  // VE_DBQ7_WRONG_FIELD), a value that does not convert to its field's kind
  // VE_DBQ7_WRONG_VALUE_KIND; the query must then not be run.
  VError Read(const VString& text, CDBQ7Query& query) const;

 private:
  VRefPtr<CDBQ7Table> fTable;
};

}  // namespace vkit
