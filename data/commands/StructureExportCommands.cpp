#include "data/commands/StructureExportCommands.h"

#include <set>

#include "data/TableProxies.h"
#include "data/commands/DataCommandContexts.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "platform/bedrock/values/VBagArray.h"
#include "platform/bedrock/values/VValueBag.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/DBQ7BagKeys.h"
#include "platform/dbq7/VBagLoader.h"
#include "platform/markup/VBagXML.h"

namespace q7 {

using namespace vkit;

namespace {

const VString kRoot("base");
// The DTD the structure XML names as its SYSTEM identifier.
const VString kStructureDTD("base_core.dtd");

bool IsInParentheses(const VString& name) {
  return name.GetLength() >= 2 && name[0] == u'(' && name[name.GetLength() - 1] == u')';
}

// Removes the tables whose names are in parentheses, and then the indexes whose first
// field belongs to one of them.
void RemoveHiddenTables(VValueBag& bag) {
  const VString table(DBQ7BagKeys::table.GetName()), index(DBQ7BagKeys::index.GetName());
  const VString fieldRef(DBQ7BagKeys::field_ref.GetName()), tableRef("table_ref"), name("name");
  std::set<std::u16string> removed;
  for (VIndex i = bag.GetElementsCount(table); i >= 1; --i) {
    const VBagArray* tables = bag.GetElements(table);
    VString tableName;
    if (tables && tables->GetNth(i)->GetString(name, tableName) && IsInParentheses(tableName)) {
      removed.insert(tableName.Std());
      bag.RemoveNthElement(table, i);
    }
  }
  if (removed.empty()) return;
  for (VIndex i = bag.GetElementsCount(index); i >= 1; --i) {
    const VBagArray* indexes = bag.GetElements(index);
    const VBagArray* fields = indexes ? indexes->GetNth(i)->GetElements(fieldRef) : nullptr;
    const VValueBag* field = fields ? fields->GetNth(1) : nullptr;
    const VBagArray* tableRefs = field ? field->GetElements(tableRef) : nullptr;
    VString tableName;
    if (tableRefs && tableRefs->GetNth(1) && tableRefs->GetNth(1)->GetString(name, tableName) &&
        removed.count(tableName.Std()))
      bag.RemoveNthElement(index, i);
  }
}

}  // namespace

void do_ExportStructure(runtimeq7Link* link) {
  VString xml;
  CDBQ7Base* base = RunningEngineBase();
  VRefPtr<VValueBag> bag = AdoptRef(base ? base->RetainStructureDefinitionAsBag() : nullptr);
  if (bag) {
    RemoveHiddenTables(*bag);
    DBQ7SortElements(*bag, kRoot, DBQ7BagKeys::ordering);
    if (WriteBagToXML(*bag, kRoot, xml, true, kStructureDTD) != VE_OK) xml.Clear();
  }
  SetStringParam(link, 1, xml);
}

void do_ImportStructure(runtimeq7Link* link) {
  VString xml;
  GetStringParam(link, 1, xml);
  CDBQ7Base* base = RunningEngineBase();
  if (!base) return;
  // The parser reads no external entity: the text describes the structure by itself.
  VValueBag bag;
  if (LoadBagFromXML(xml, kRoot, bag) != VE_OK) return;
  VBagLoader loader(true, true);
  base->CreateElements(bag, loader);
}

}  // namespace q7
