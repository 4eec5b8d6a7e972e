// The structure most data tests use: Customers with a subtable field Lines (its records in
// the table Lines), Orders related to Customers, and a table with a field of every kind.
#pragma once

#include <cstdio>
#include <sstream>
#include <vector>

#include "data/tests/TestStructure.h"

namespace q7::test {

enum : sWORD { kCustomers = 1, kOrders = 2, kLines = 3, kKinds = 4 };
enum : sWORD { kName = 1, kCode = 2, kNotes = 3, kLinesField = 4, kPhoto = 5, kCount = 6 };
enum : sWORD { kCustomerID = 1, kTotal = 2, kMemo = 3 };
enum : sWORD { kLineKey = 1, kQty = 2, kLabel = 3 };

inline vkit::DBQ7StructureDef ShopDefinition() {
  using namespace vkit;
  DBQ7StructureDef def;
  def.fTables.push_back(TestTableDef("Customers", {{"Name", DBQ7_String, 40}, {"Code", DBQ7_Long}, {"Notes", DBQ7_Text},
                                                   {"Lines", DBQ7_SubTable}, {"Photo", DBQ7_Picture}, {"Count", DBQ7_Word}}));
  def.fTables[0].fFields[kCode - 1].fIndexed = true;
  def.fTables.push_back(TestTableDef("Orders", {{"customer_id", DBQ7_Long}, {"Total", DBQ7_Real}, {"Memo", DBQ7_String, 256}}));
  def.fTables.push_back(TestTableDef("Lines", {{"key", DBQ7_SubTableKey}, {"Qty", DBQ7_Long}, {"Label", DBQ7_String, 20}}));
  def.fTables.push_back(TestTableDef("Kinds", {{"b", DBQ7_Bool}, {"byte", DBQ7_Byte}, {"word", DBQ7_Word},
                                               {"long", DBQ7_Long}, {"long8", DBQ7_Long8}, {"real", DBQ7_Real},
                                               {"float", DBQ7_Float}, {"time", DBQ7_Time}, {"duration", DBQ7_Duration},
                                               {"alpha", DBQ7_String, 255}, {"long_alpha", DBQ7_String, 256},
                                               {"text", DBQ7_Text}, {"picture", DBQ7_Picture}, {"uuid", DBQ7_UUID},
                                               {"blob", DBQ7_BlobField}, {"object", DBQ7_Object},
                                               {"alpha_uuid", DBQ7_String, 32}, {"subkey", DBQ7_SubTableKey}}));
  def.fRelations.push_back(TestRelation(kOrders, kCustomerID, kCustomers, kCode));
  def.fRelations.push_back(TestRelation(kLines, kLineKey, kCustomers, kLinesField));
  return def;
}

// What a shell command prints.
inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The text the sqlite3 tool prints for a command on a file.
inline std::string Sqlite3(const std::string& file, const std::string& command) {
  return Shell("sqlite3 '" + file + "' \"" + command + "\"");
}

// The record numbers (rowids) of an engine table ("T4") that the sqlite3 tool finds where
// the condition holds, in the order asked.
inline std::vector<sLONG> SqlRecordNumbers(const std::string& file, const std::string& table, const std::string& where,
                                           const std::string& order = "rowid") {
  std::istringstream in(Sqlite3(file, "SELECT rowid FROM " + table + " WHERE " + where + " ORDER BY " + order));
  std::vector<sLONG> out;
  for (sLONG n; in >> n;) out.push_back(n);
  return out;
}

}  // namespace q7::test
