#include "data/process/Progress.h"

namespace q7 {

namespace {
const char* Title(EDatabaseAction action) {
  switch (action) {
    case kActionQuery: return "Query";
    case kActionQueryByFormula: return "Query by formula";
    case kActionApplyFormula: return "Apply formula";
    case kActionSort: return "Sort";
    case kActionDistinctValues: return "Distinct values";
    case kActionArrayTransfer: return "Array transfer";
    case kActionDeletion: return "Deletion";
  }
  return "";
}
}  // namespace

vkit::VProgressIndicator* CreateProgressIndicator(EDatabaseAction action, bool) {
  auto* progress = new vkit::VProgressIndicator();
  progress->SetTitle(vkit::VString(Title(action)));
  return progress;
}

}  // namespace q7
