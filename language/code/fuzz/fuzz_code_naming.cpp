// Feeds arbitrary bytes to the naming of code. The first byte chooses: 0 a method path
// text, which must build back to a text that parses to the same path and whose escaped
// parts unescape to themselves; 1 the JSON of an attributes line, applied to a method
// record; 2 and 3 a code descriptor stream (3 swapped), which must read or refuse, and
// what it reads must write and read back the same.
#include <cstring>

#include "database/catalogues/VMethodList.h"
#include "language/code/naming/MethodAttributes.h"
#include "language/code/naming/VCodeDescriptor.h"
#include "language/code/naming/VMethodPath.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/streams/VPtrStream.h"

using namespace q7;

namespace {

void _Check(bool condition) {
  if (!condition) __builtin_trap();
}

// A part that names compare equal to a marker (ignorable characters aside) is not escaped.
bool _IsMarker(const vkit::VString& part) {
  for (const char* marker : {VMethodPath::kPrefix_DatabaseMethod, VMethodPath::kPrefix_Trigger,
                             VMethodPath::kPrefix_ProjectForm, VMethodPath::kPrefix_TableForm,
                             VMethodPath::kSuffix_FormMethod})
    if (SameCodeName(part, vkit::VString(marker))) return true;
  return false;
}

void _Path(const vkit::VString& text) {
  const VMethodPath path(text);
  const vkit::VString built = path.GetPath();
  if (path.GetKind() == ePath_None) {
    _Check(built == text);
    return;
  }
  for (const vkit::VString* part : {&path.GetName(), &path.GetTableName(), &path.GetObjectName()}) {
    vkit::VString coded = *part;
    VMethodPath::EncodePartOfMethodPath(coded);
    VMethodPath::DecodePartOfMethodPath(coded);
    _Check(coded == *part);
    if (_IsMarker(*part)) return;  // markers are not escaped: no round trip promised
  }
  // A part that decoded to nothing builds to an empty part, which parsing drops.
  const EMethodPathKind kind = path.GetKind();
  if ((kind != ePath_Trigger && path.GetName().IsEmpty()) ||
      ((kind == ePath_Trigger || kind == ePath_TableForm) && path.GetTableName().IsEmpty()))
    return;
  const VMethodPath again(built);
  _Check(again.GetKind() == path.GetKind() && again.GetName() == path.GetName() &&
         again.GetTableName() == path.GetTableName() && again.GetObjectName() == path.GetObjectName());
}

void _Attributes(const vkit::VString& json) {
  vkit::VJSONValue value;
  if (vkit::VJSONImporter::ParseString(json, value) != vkit::VE_OK || !value.IsObject()) return;
  procrec record;
  UpdateLegacyInfosWithAttributes(*value.GetObject(), record);
  AddDefaultAttributes(*value.GetObject());
  UpdateLegacyInfosWithAttributes(*value.GetObject(), record);
  _Check(!record.IsPublishedWsdl() || record.IsPublishedSoap());
}

void _Descriptor(const uint8_t* data, size_t size, bool swap) {
  vkit::VPtrStream in(data, size);
  in.SetNeedSwap(swap);
  in.OpenReading();
  VCodeDescriptor* desc = nullptr;
  const vkit::VError err = VCodeDescriptor::ReadCodeDescFromStream(in, 0, desc);
  _Check(err == vkit::VE_OK || desc == nullptr);
  if (!desc) return;
  vkit::VPtrStream out;
  out.SetNeedSwap(swap);
  out.OpenWriting();
  _Check(VCodeDescriptor::WriteCodeDescToStream(out, *desc) == vkit::VE_OK);
  out.CloseWriting();
  const std::vector<uint8_t> bytes = out.StealData();
  vkit::VPtrStream back(bytes.data(), bytes.size());
  back.SetNeedSwap(swap);
  back.OpenReading();
  VCodeDescriptor* again = nullptr;
  _Check(VCodeDescriptor::ReadCodeDescFromStream(back, 0, again) == vkit::VE_OK && again);
  _Check(again->GetCodeType() == desc->GetCodeType() && again->GetCodeID() == desc->GetCodeID());
  vkit::VString label;
  again->GetLabelString(label, true);
  VMethodPath path;
  again->GetMethodPath(path);
  again->Release();
  desc->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  vkit::StErrorContextInstaller errors(false, true);
  const uint8_t mode = data[0] & 3;
  ++data;
  --size;
  vkit::VString text;
  if (mode < 2) text.FromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
  switch (mode) {
    case 0: _Path(text); break;
    case 1: _Attributes(text); break;
    default: _Descriptor(data, size, mode == 3); break;
  }
  return 0;
}
