// One process's data state for the tests: an engine context of its own, a base context
// over it and a language context that holds the base context.
#pragma once

#include "data/process/FieldTransfers.h"
#include "data/process/ProcessSets.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "data/process/VDBTableContext_dbq7.h"
#include "data/tests/TestStructure.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/values/cell/ValueCell.h"
#include "platform/dbq7/CDBQ7Context.h"

namespace q7::test {

using namespace vkit;

struct Process {
  Process(TestStructure& shop, ITriggerHost* triggers = nullptr) {
    fEngine = AdoptRef(shop.Base()->NewContext());
    VRefPtr<CDBQ7BaseContext> bc = AdoptRef(fEngine->RetainDataBaseContext(shop.Base()));
    fBase = AdoptRef(new VDBBaseContext_dbq7(&shop.Tables(), bc.Get(), triggers));
    fRoot = AdoptRef(new VDBLanguageRoot(true));
    fLanguage = AdoptRef(fRoot->CreateContext(fBase.Get(), nullptr, "en"));
    fBase->SetLanguageContext(fLanguage.Get());
  }
  ~Process() {
    fBase->SetLanguageContext(nullptr);
    fBase->ReleaseDependencies();
  }
  VDBTableContext_dbq7_Table* Table(sWORD n) {
    return static_cast<VDBTableContext_dbq7_Table*>(fBase->GetTableContext(n, true));
  }
  // A field of a table's current record, written and read as the interpreter does
  // (numbers read as reals; -1 when the value is no number).
  int WriteLong(sWORD table, sWORD field, sLONG value) {
    champvar v;
    BuildEmptyCV(kCV_Long, 0, v);
    v.SetLong(value);
    return setcrit(GetCritHandle(table), field, v, fLanguage.Get());
  }
  sLONG ReadNumber(sWORD table, sWORD field) {
    champvar v;
    BuildEmptyCV(kCV_Undefined, 0, v);
    movecrit(GetCritHandle(table), field, v, fLanguage.Get(), false);
    const sLONG r = v.fKind == kCV_Real ? sLONG(v.GetReal()) : -1;
    DisposeCV(v);
    return r;
  }
  VRefPtr<VNamedSet> Set(const char* name) {
    VNamedSetList* list = GetProcessSetList(fLanguage.Get(), false);
    return list ? list->GetNamedSet(VString(name)) : VRefPtr<VNamedSet>();
  }

  VRefPtr<CDBQ7Context> fEngine;
  VRefPtr<VDBBaseContext_dbq7> fBase;
  VRefPtr<VDBLanguageRoot> fRoot;
  VRefPtr<VDBLanguageContext> fLanguage;
};

}  // namespace q7::test
