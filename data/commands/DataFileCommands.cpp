#include "data/commands/DataFileCommands.h"

#include <string>

#include "data/commands/DataCommandContexts.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/ArrayArguments.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/values/arrays/Arrays.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"

namespace q7 {

using namespace vkit;

namespace {

// The running database's data file (components share it); empty without one.
VString DataFilePath() {
  const CDBQ7Base* base = RunningEngineBase();
  return base && base->IsDataOpen() ? VString(base->GetDataPath().c_str()) : VString();
}

}  // namespace

void do_LogFile(runtimeq7Link* link) {
  CDBQ7Base* base = RunningEngineBase();
  std::string path;
  VUUID id;
  if (base && base->IsDataOpen()) {
    StErrorContextInstaller quiet(false, true);
    if (base->GetJournalInfos(path, id) != VE_OK) path.clear();
  }
  returnString(link, VString(path.c_str()));
  SetOKVariable(link, !path.empty());
}

// The optional integer and "*" choose between the calling method's database and the host
// database; both use the one data file.
void do_DataFile(runtimeq7Link* link) { returnString(link, DataFilePath()); }

void do_DataSegmentsList(runtimeq7Link* link) {
  champvar* array = GetArrayArgumentStorage(link, 1);
  if (!array) return;
  const VString path = DataFilePath();
  if (!ResizeArrayForKindAndReport(*array, link, 0, kCV_ArrayUnicode, 0, true)) return;
  if (!path.IsEmpty()) AddStringToArray(*array, path);
}

// A data file is one file: no segment can be added.
void do_addnewdataseg(runtimeq7Link* link) { SetOKVariable(link, false); }

}  // namespace q7
