#include "commands/ArrayArgument.h"

#include <utility>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/variables/VQ7Variables.h"

namespace q7 {

VArrayArgument::VArrayArgument(runtimeq7Link* link, sLONG n) : fLink(link), fContext(GetLinkContext(link)) {
  fCopy.fKind = kCV_Undefined;
  if (!HasArgument(link, n)) return;
  if (const champoper_runtime* token = GetOperandArgument(link, n)) {
    // A whole variable, reached through the context that holds it.
    if (fContext && GetVarDef(token, fVariable, &fOwner) && fVariable.fName[0] != 0 && fVariable.fIndex < 0 &&
        fContext->GetVariableContextOf(fVariable.fScope, fVariable.fName, fOwner)) {
      fInPlace = true;
      return;
    }
  }
  fSource = vkit::AdoptRef(CreateDataSource(link, n, false));
  if (!fSource) fSource = vkit::AdoptRef(CreateDataSource(link, n, true));  // an evaluated value: read only
}

VArrayArgument::VArrayArgument(runtimeq7Link* link, vkit::VRefPtr<VDataSource> source)
    : fLink(link), fContext(GetLinkContext(link)), fSource(std::move(source)) {
  fCopy.fKind = kCV_Undefined;
}

VArrayArgument::~VArrayArgument() {
  if (fRead) effcv(fCopy);
}

void VArrayArgument::_Read() {
  if (fRead || !fSource) return;
  fRead = true;
  fReadError = fSource->GetValue(fCopy);
  if (fReadError != kDS_OK) {
    effcv(fCopy);
    fCopy.fKind = kCV_Undefined;
  }
}

champvar* VArrayArgument::GetCell() {
  if (fInPlace) {
    champvar* cell = fContext->GetVariableValue(fVariable.fScope, fVariable.fName, fOwner);
    return cell && cell->GetKind() != kCV_Undefined ? cell : nullptr;
  }
  _Read();
  return fRead && fCopy.GetKind() != kCV_Undefined ? &fCopy : nullptr;
}

bool VArrayArgument::IsArray() {
  const champvar* cell = GetCell();
  return cell && IsArrayKind(cell->GetKind());
}

void VArrayArgument::_Stamp() {
  // A change in place is stamped as a replacement of the variable would be, so that
  // whoever shows the variable sees it changed.
  VDBLanguageContext* holder = fContext->GetVariableContextOf(fVariable.fScope, fVariable.fName, fOwner);
  VQ7Variables* table =
      holder ? holder->GetVariables(fVariable.fScope, fVariable.fScope == kScopeLocal ? fOwner : 0) : nullptr;
  if (!table) return;
  if (AttributedValue* record = table->GetVariableAttributedValue(*holder->GetCollator(), fVariable.fName))
    ++record->fStamp;
}

int VArrayArgument::CommitChange() {
  if (fInPlace) {
    _Stamp();
    return kDS_OK;
  }
  if (!fSource) return kDS_ReadOnly;
  if (!fRead) return kDS_OK;
  // The data source takes the copy over.
  fRead = false;
  const int err = fSource->SetValue(fCopy);
  fCopy.fKind = kCV_Undefined;
  return err;
}

int VArrayArgument::Replace(champvar& value) {
  if (fInPlace) {
    int err = fContext->SetVariable(fVariable.fScope, fVariable.fName, fOwner, value, kAssignHandOver);
    if (err == -1) {  // no context holds the variable: the value was not taken
      effcv(value);
      err = kDS_ReadOnly;
    }
    return err;
  }
  if (!fSource) {
    effcv(value);
    return kDS_ReadOnly;
  }
  if (fRead) {
    effcv(fCopy);
    fCopy.fKind = kCV_Undefined;
    fRead = false;
  }
  return fSource->SetValue(value);
}

}  // namespace q7
