#include "commands/BlobListCommands.h"

#include "commands/BlobArgument.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "lists/VTreeCommands.h"

namespace q7 {

void do_ListToBlob(runtimeq7Link* link) {
  VTreeCommands* lists = VTreeCommands::Get(link);
  BlobBytes buffer;
  if (!lists || !lists->CommandQ7_ListToBlob(buffer, int(GetLongParam(link, 1)))) return SetOKVariable(link, false);
  SetOKVariable(link, WriteBytesToBlobArgument(link, buffer.data(), buffer.size()));
}

void do_BlobToList(runtimeq7Link* link) {
  BlobBytes blob;
  sLONG offset = 0;
  GetLongOptParam(link, 2, offset);
  int listRef = 0;
  VTreeCommands* lists = VTreeCommands::Get(link);
  if (lists && ReadBlobArgument(link, 1, false, blob)) {
    if (offset < 0 || size_t(offset) > blob.size()) {
      ReportBlobRangeError(link);
      return returnLong(link, 0);
    }
    int at = int(offset);
    lists->CommandQ7_BlobToList(blob, listRef, at, GetLinkContext(link)->GetRootDatabase());
    offset = at;
  }
  if (HasArgument(link, 2)) SetLongParam(link, 2, offset);
  returnLong(link, listRef);
  SetOKVariable(link, listRef != 0);
}

}  // namespace q7
