// The result and parameters of a method run away from a running method's frame (in another
// process or worker, on the server, from the engine's callbacks): cell 0 is the result,
// cells 1 to count - 1 are $1... The list owns its cells. Its stream forms carry it to
// the other process or the server and bring back the result and the new values of the
// variables that pointer parameters designated.
#pragma once

#include "app/processes/IQ7ParameterList.h"
#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/streams/VStream.h"
#include "platform/bedrock/values/VValue.h"

namespace q7 {

class ILanguageContext;

class VLanguageParameterList : public vkit::VObject, public IQ7ParameterList {
 public:
  // count >= 1: cell 0 of the result kind, the others undefined; otherwise empty.
  VLanguageParameterList(sLONG count, uint8_t resultKind);
  ~VLanguageParameterList() override;
  VLanguageParameterList(const VLanguageParameterList&) = delete;
  VLanguageParameterList& operator=(const VLanguageParameterList&) = delete;

  sLONG GetCount() const override { return fCount; }
  // The cells (none when empty); the list keeps them.
  champvar* GetCells() { return fCells ? reinterpret_cast<champvar*>(*fCells) : nullptr; }
  champvar* GetCell(sLONG index) { return index >= 0 && index < fCount ? GetCells() + index : nullptr; }
  void swap(VLanguageParameterList& other);

  // Setters convert into the cell's kind (an undefined cell takes the value's kind);
  // indexes outside the list change nothing.
  void SetBool(sLONG index, bool value);
  void SetLong(sLONG index, sLONG value);
  void SetText(sLONG index, const vkit::VString& text);
  vkit::VError SetVValue(sLONG index, const vkit::VValueSingle& value);
  void SetJSONValue(sLONG index, const vkit::VJSONValue& value, bool localDates);
  // Frees the cell and takes over value's contents (the caller must not free them).
  void SetValue(sLONG index, champvar& value);

  bool GetBool(sLONG index) const;
  sLONG GetLong(sLONG index) const;
  void GetJSONValue(sLONG index, vkit::VJSONValue& value, bool localDates) const;

  // Stream forms: 0, the stream's error, or "vkit"/100 for a value that cannot be
  // written or read (pushed on the error stack).
  vkit::VError WriteToStream(vkit::VStream& stream, ILanguageContext* context) const;
  vkit::VError ReadFromStream(vkit::VStream& stream);
  vkit::VError WriteParamsToStream(vkit::VStream& stream, ILanguageContext* context) const;
  vkit::VError ReadResultFromStream(vkit::VStream& stream);
  vkit::VError ReadPointerValuesFromStream(vkit::VStream& stream, ILanguageContext* context);

 private:
  static void _Dispose(char**& cells, sLONG& count);
  const champvar* _Cell(sLONG index) const {
    return fCells && index >= 0 && index < fCount ? reinterpret_cast<const champvar*>(*fCells) + index : nullptr;
  }
  void _Assign(sLONG index, const champvar& value);

  char** fCells = nullptr;
  sLONG fCount = 0;
};

}  // namespace q7
