#include "database/resources/VResourceInfo.h"

#include "platform/bedrock/streams/VStream.h"

namespace q7 {

using namespace vkit;

namespace {
// Milliseconds from 1904-01-01T00:00:00Z to 1970-01-01T00:00:00Z.
constexpr sLONG8 k1904To1970Ms = 2082844800LL * 1000;
}  // namespace

VResourceInfo::VResourceInfo(bool initialise) {
  fName.SetNull(true);
  if (initialise) fTime.FromSystemTime();
  else fTime.SetNull(true);
}

VError VResourceInfo::WriteToStream(VStream* stream) const {
  VError err = fName.WriteToStream(stream);
  if (err == VE_OK) err = fTime.WriteToStream(stream);
  return err;
}

VError VResourceInfo::ReadFromStream(VStream* stream) {
  VError err = fName.ReadFromStream(stream);
  if (err == VE_OK) err = fTime.ReadFromStream(stream);
  return err;
}

void VResourceInfo::ConvertTimeStampToVTime(sLONG seconds, VTime& outTime, bool local) {
  if (local) outTime.FromLocalTime(1904, 1, 1);
  else outTime.FromUTCTime(1904, 1, 1);
  outTime.AddSeconds(seconds);
}

void VResourceInfo::ConvertVTimeToTimeStamp(const VTime& time, sLONG& outSeconds) {
  sLONG8 ms = time.GetUnixMilliseconds() + k1904To1970Ms;
  outSeconds = sLONG(ms / 1000);
}

sLONG VResourceInfo::GetModificationTimeAsTimeStamp(const VResourceInfo* info) {
  sLONG seconds = 0;
  ConvertVTimeToTimeStamp(info ? info->GetModificationTime() : VTime::Now(), seconds);
  return seconds;
}

}  // namespace q7
