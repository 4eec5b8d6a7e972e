// The descriptive part of a resource that travels with its data: its name (null when it
// has none) and its modification time; and the legacy time stamps (seconds since
// 1 January 1904) that older containers keep.
#pragma once

#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/time/VTime.h"

namespace vkit { class VStream; }

namespace q7 {

class VResourceInfo {
 public:
  // initialise: a null name and the current time; else a null name and a null time.
  explicit VResourceInfo(bool initialise = true);
  VResourceInfo(const vkit::VString& name, const vkit::VTime& time) : fName(name), fTime(time) {}

  const vkit::VString& GetName() const { return fName; }
  void SetName(const vkit::VString& name) { fName = name; }
  const vkit::VTime& GetModificationTime() const { return fTime; }
  void SetModificationTime(const vkit::VTime& time) { fTime = time; }

  // The name then the time, each in the toolbox's value stream form without a kind.
  vkit::VError WriteToStream(vkit::VStream* stream) const;
  vkit::VError ReadFromStream(vkit::VStream* stream);

  // 1 January 1904 00:00:00 (local time when local, else UTC) plus the seconds.
  static void ConvertTimeStampToVTime(vkit::sLONG seconds, vkit::VTime& outTime, bool local);
  // Whole seconds from 1 January 1904 00:00:00 UTC to the time.
  static void ConvertVTimeToTimeStamp(const vkit::VTime& time, vkit::sLONG& outSeconds);
  // The info's time as a time stamp; the current time without info.
  static vkit::sLONG GetModificationTimeAsTimeStamp(const VResourceInfo* info);

 private:
  vkit::VString fName;
  vkit::VTime fTime;
};

}  // namespace q7
