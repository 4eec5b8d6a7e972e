#include "language/values/runtime/VStringOrBlob.h"

#include "language/values/runtime/MacHandles.h"

namespace q7 {

using namespace vkit;

VStringOrBlob::~VStringOrBlob() { effhandle(&fBlock); }

void VStringOrBlob::SetString(const VString& text) {
  fString = text;
  fString.Compose();
  fIsString = true;
}

void VStringOrBlob::AppendString(const VString& text) {
  VString composed(text);
  composed.Compose();
  fString.AppendString(composed);
  fIsString = true;
}

void VStringOrBlob::GetString(VString& outText) const {
  if (fIsString) outText = fString;
}

void VStringOrBlob::SetBlob(char** block) {
  if (!block || GetHandleSize(block) <= 0) return;
  Clear();
  handletohandle(block, &fBlock);
  fIsString = fBlock == nullptr;
}

void VStringOrBlob::GetBlob(char*** outBlock) const {
  if (!fIsString) *outBlock = fBlock;
}

void VStringOrBlob::GrabBlob(char*** ioBlock) {
  effhandle(ioBlock);
  if (fIsString || !fBlock) return;
  // The holder is cleared anyway, so its block itself goes to the caller: same bytes as
  // a duplicate, and no allocation that could fail.
  *ioBlock = fBlock;
  fBlock = nullptr;
  Clear();
}

void VStringOrBlob::Clear() {
  fString.Clear();
  effhandle(&fBlock);
}

}  // namespace q7
