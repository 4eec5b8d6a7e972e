#include "database/launch/NewBasePrefs.h"

#include <cstring>
#include <vector>

#include "database/CPseudoResContainer.h"
#include "database/application/NewStructure.h"
#include "database/params/VQ7ParamRecord.h"

namespace q7 {

using namespace vkit;

namespace {

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint16_t value) { memcpy(bytes.data() + at, &value, 2); }
void PutLong(std::vector<uint8_t>& bytes, size_t at, sLONG value) { memcpy(bytes.data() + at, &value, 4); }

}  // namespace

bool SetNewBasePrefs(CPseudoResContainer* container) {
  if (!container || !WriteNewStructureResources(container)) return false;
  VQ7ParamRecord record;
  if (!LoadPRQ7(container, record, false) || record.GetBytes().size() < VQ7ParamRecord::kHeaderSize) return false;
  // The header of a new base's parameters record: the structure version again at 8, the
  // default port at 60, and the flags a new base starts with.
  std::vector<uint8_t>& bytes = record.GetBytes();
  PutLong(bytes, 8, record.GetVersion());
  PutWord(bytes, 60, 8080);
  for (size_t at : {64, 65, 78, 79, 80, 81, 87}) bytes[at] = 1;
  if (!WritePRQ7(container, record)) return false;
  const uint8_t zeros[4] = {};
  return container->AddResData(FourCC("LIBA"), 0, zeros, 4) == 0 && container->AddResData(FourCC("OLGV"), 0, zeros, 3) == 0 &&
         container->AddResData(FourCC("LiHe"), 0, zeros, 1) == 0;
}

}  // namespace q7
