// Feeds arbitrary bytes to the set file reader (LOAD SET): it must load or refuse, never
// crash, read past the end or allocate more than the file can justify. A set that loads is
// written back as a set file and read again: the same records and current record.
#include <cstdlib>

#include "data/language/VNamedSet.h"
#include "data/process/SetFile.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/dbq7/CDBQ7Set.h"

using namespace vkit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StErrorContextInstaller quiet(false, true);
  VPtrStream in(data, size);
  in.OpenReading();
  VRefPtr<CDBQ7Set> set = AdoptRef(new CDBQ7Set(4));
  sLONG current = 0;
  if (q7::ReadSetFile(&in, set.Get(), current) != 0) return 0;
  VRefPtr<q7::VNamedSet> named = AdoptRef(new q7::VNamedSet(4, VString("s"), set.Get(), current, -1));
  VPtrStream out;
  out.OpenWriting();
  if (q7::WriteSetFile(&out, *named) != 0) std::abort();
  out.CloseWriting();
  VPtrStream again(out.GetDataPtr(), out.GetDataSize());
  again.OpenReading();
  VRefPtr<CDBQ7Set> reread = AdoptRef(new CDBQ7Set(4));
  sLONG currentAgain = 0;
  if (q7::ReadSetFile(&again, reread.Get(), currentAgain) != 0 || currentAgain != current) std::abort();
  std::vector<sLONG> a, b;
  named->FillArrayOfLongs(a);
  VRefPtr<q7::VNamedSet> second = AdoptRef(new q7::VNamedSet(4, VString("t"), reread.Get(), current, -1));
  second->FillArrayOfLongs(b);
  if (a != b) std::abort();
  return 0;
}
