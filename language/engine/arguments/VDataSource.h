// A data source: one object through which a command reads or writes what an argument
// designates (a value cell, a variable or an element of one, a field, a parameter of the
// calling method), whatever its form. Reads convert to the kind asked with the value
// layer's strict rules (a text never reads as a number); writes convert into the kind the
// target keeps. Every operation answers a data-source error (EDataSourceError): 0, -2 wrong
// kind, -3/-4 memory, -5/-6/-7 refusals. Sources are reference counted; the maker's
// reference is released by the caller.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "language/values/cell/DataSourceError.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {
class VJSONValue;
class VPicture;
}  // namespace vkit

namespace q7 {

class VQ7Pointer;

// A write the source refuses (read-only source, nothing assignable behind it).
constexpr int kDS_ReadOnly = -6;

class VDataSource : public vkit::VRefCountedObject {
 public:
  // Option bits: every source has 4; 32 makes JSON conversions of dates local times.
  static constexpr unsigned kOptionDefault = 4;
  static constexpr unsigned kOptionLocalDates = 32;

  explicit VDataSource(unsigned options) : fOptions(options) {}
  unsigned GetOptions() const { return fOptions; }
  bool IsLocalDates() const { return (fOptions & kOptionLocalDates) != 0; }

  // The kind of the value designated now (5 when nothing is there).
  virtual uint8_t GetValueKind() = 0;
  // A deep copy of the value into out (not initialised before; the caller frees it).
  virtual int GetValue(champvar& out) = 0;
  // Stores the value; the source takes over the value's contents whatever the outcome.
  virtual int SetValue(champvar& value) = 0;
  // Writes land in the argument cell itself.
  virtual bool IsWritingInPlace() const { return false; }

  // Typed reads; the output is left as it was on failure unless said otherwise.
  int GetAs(uint8_t kind, sWORD length, champvar& out);  // out undefined on failure
  int GetLong(sLONG& out);
  int GetReal(Real& out);
  int GetBool(bool& out);
  int GetDate(datum& out);
  int GetTime(sLONG& out);
  int GetString(vkit::VString& out);
  int GetMacPString(uint8_t* pascalText, sLONG size);
  int GetTextHandle(char*** outBlock);  // a new block (none for an empty text)
  int GetPicture(vkit::VPicture& out);
  int GetPointer(vkit::VRefPtr<VQ7Pointer>& out);
  int GetBlobCopy(char*** outBlock);  // a new block (none for an empty BLOB)
  int GetJSON(vkit::VJSONValue& out);
  int GetObject(vkit::VRefPtr<vkit::VJSONObject>& out);
  int GetCollection(vkit::VRefPtr<vkit::VJSONArray>& out);

  // Typed writes.
  int SetLong(sLONG v);
  int SetBool(bool v);
  int SetTime(sLONG seconds);
  int SetDate(const datum& d);
  int SetReal(Real v);
  int SetString(const vkit::VString& text);
  int SetMacBytes(const void* bytes, sLONG length);
  int SetBlob(char** block);  // the source takes the block
  int SetBlobBytes(const void* bytes, sLONG length);
  int SetPicture(const vkit::VPicture& picture);
  int SetPointer(const VQ7Pointer* pointer);
  int SetObject(vkit::VJSONObject* object);
  int SetCollection(vkit::VJSONArray* array);
  int SetJSON(const vkit::VJSONValue& value, uint8_t kind);

 private:
  unsigned fOptions;
};

}  // namespace q7
