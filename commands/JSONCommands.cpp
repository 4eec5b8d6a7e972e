#include "commands/JSONCommands.h"

#include <utility>
#include <vector>

#include "commands/CommandArguments.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/CallDatabase.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/FileArguments.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/forms/JSONValues.h"
#include "language/values/forms/VJSONClonerQ7.h"
#include "language/values/forms/VJSONWriterQ7.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/json/VJSONPointerResolver.h"
#include "platform/bedrock/json/VJSONValidator.h"

namespace q7 {

namespace {

constexpr uint8_t kKindOfTheValue = kCV_Untyped;  // 12: the JSON value decides
constexpr vkit::uLONG kWriterOptions = vkit::kJSONWriterStrict;
constexpr vkit::uLONG kImporterOptions = vkit::kJSONImporterAllowComments | vkit::kJSONImporterAllowTrailingCommas;

// The object argument n holds, retained; null, without error, when it holds none.
vkit::VRefPtr<vkit::VJSONObject> _Object(runtimeq7Link* link, sLONG n) {
  if (!HasArgument(link, n) || GetParamKind(link, n) != kCV_Object) return {};
  return vkit::AdoptRef(RetainJSONObjectParam(link, n));
}

// The object of argument n to change: one is created and stored there when it holds none.
vkit::VRefPtr<vkit::VJSONObject> _WritableObject(runtimeq7Link* link, sLONG n) {
  if (auto object = _Object(link, n)) return object;
  vkit::VRefPtr<VDataSource> source = vkit::AdoptRef(CreateWritableDataSource(link, n));
  if (!source) return {};
  auto object = vkit::AdoptRef(new vkit::VJSONObject());
  const int err = source->SetObject(object.Get());
  if (err != 0) {
    ReportDataSourceError(link, err, kCV_Object);
    return {};
  }
  return object;
}

// The result in the kind asked (12: the kind the JSON value decides; a text kind: a string
// as it is, any other value as its JSON text).
void _Return(runtimeq7Link* link, const vkit::VJSONValue& value, uint8_t kind) {
  if (kind == kKindOfTheValue) {
    champvar& result = *link->fResult;
    effcv(result);
    VJSONValueToCV_uninitialized(value, result);
    return;
  }
  if (kind == kCV_Text || kind == kCV_Unicode || kind == kCV_String || kind == kCV_StrFix) {
    vkit::VString text;
    if (value.IsString()) text = value.GetString();
    else if (!value.IsUndefined()) value.Stringify(text);
    returnString(link, text);
    return;
  }
  returnJSONValue(link, value, kind);
}

// A value cell as a JSON value; an array (not two-dimensional) as a JSON array of its
// elements. 0 or a data-source error.
int _ToJSON(runtimeq7Link* link, const champvar& value, vkit::VJSONValue& out) {
  const bool localDates = GetLinkContext(link) && GetLinkContext(link)->IsLocalDates();
  if (!IsArrayKind(value.GetKind()) || value.GetKind() == kCV_Array2D) return CVToVJSONValue(value, out, localDates);
  auto array = vkit::AdoptRef(new vkit::VJSONArray());
  for (sLONG i = 1; i <= value.GetCount(); ++i) {
    champvar element;
    bool owned = false;
    vkit::VJSONValue json;
    int err = GetArrayCVElem(value, i, -1, element, owned);
    if (err == 0) err = CVToVJSONValue(element, json, localDates);
    if (owned) effcv(element);
    if (err != 0) return err;
    array->Push(json);
  }
  out = vkit::VJSONValue(array.Get());
  return 0;
}

// The kind of argument n when it is given as a number (not the star), else 12.
uint8_t _KindArgument(runtimeq7Link* link, sLONG n) {
  if (!HasArgument(link, n) || IsStarArgument(link, n)) return kKindOfTheValue;
  return uint8_t(GetLongParam(link, n));
}

// The array variable of argument n filled from a JSON value (an array's elements, or the
// one value).
void _FillArray(runtimeq7Link* link, sLONG n, const vkit::VJSONValue& value) {
  vkit::VRefPtr<VDataSource> target = vkit::AdoptRef(CreateWritableDataSource(link, n));
  if (!target) return;
  const uint8_t kind = target->GetValueKind();
  if (!IsArrayKind(kind) || kind == kCV_Array2D) {
    ReportDataSourceError(link, kDS_WrongKind, kCV_ArrayLong);  // the array syntax error (52)
    return;
  }
  champvar array;
  if (NewArray(array, kind, 0, 0) != 0) {
    ReportNotEnoughMemory(link);
    return;
  }
  auto add = [&](const vkit::VJSONValue& element) {
    champvar cell;
    VJSONValueToCV_uninitialized(element, cell);
    const int err = AddCVToArray(array, cell);
    effcv(cell);
    return err;
  };
  int err = 0;
  if (const vkit::VJSONArray* elements = value.GetArray()) {
    for (const vkit::VJSONValue& element : *elements)
      if ((err = add(element)) != 0) break;
  } else if (!value.IsUndefined()) {
    err = add(value);
  }
  if (err != 0) {
    effcv(array);
    ReportDataSourceError(link, err, kind);
    return;
  }
  err = target->SetValue(array);
  if (err != 0) ReportDataSourceError(link, err, kind);
}

// The database's "Resources" folder (empty when the database has no folder).
std::string _ResourcesFolder(runtimeq7Link* link) {
  vkit::VFilePath folder;
  if (!GetDatabaseFolder(GetLinkQ7Database(link), folder)) return std::string();
  return folder.GetPosixPath().ToUTF8() + "Resources";
}

vkit::VString _Stringify(runtimeq7Link* link, sLONG n, bool& ok) {
  champvar value;
  GetParamCV(link, n, value);
  vkit::uLONG options = kWriterOptions;
  if (IsStarArgument(link, n + 1)) options |= vkit::kJSONWriterPrettyPrint;
  VJSONWriterQ7 writer(GetLinkContext(link), options);
  vkit::VString text;
  ok = writer.StringifyCV(value, text) == vkit::VE_OK;
  effcv(value);
  return text;
}

}  // namespace

void do_JSONStringify(runtimeq7Link* link) {
  bool ok = false;
  returnString(link, _Stringify(link, 1, ok));
}

void do_JSONStringifyArray(runtimeq7Link* link) {
  bool ok = false;
  vkit::VString text = _Stringify(link, 1, ok);
  if (!ok || text.IsEmpty()) text = "[]";
  else if (text[0] != u'[') text = vkit::VString("[") + text + vkit::VString("]");
  returnString(link, text);
}

void do_JSONParse(runtimeq7Link* link) {
  const vkit::VString text = GetStringParamOrEmpty(link, 1);
  const uint8_t kind = _KindArgument(link, 2);
  const bool star = IsStarArgument(link, 2) || IsStarArgument(link, 3);
  vkit::VJSONValue value;
  const vkit::VError err = vkit::VJSONImporter::ParseString(text, value, kImporterOptions);
  if (err == vkit::VE_OK && star && (kind == kCV_Object || kind == kKindOfTheValue))
    vkit::VJSONImporter::StorePathsAndLines(text, value);
  _Return(link, value, kind);
}

void do_JSONParseArray(runtimeq7Link* link) {
  const vkit::VString text = GetStringParamOrEmpty(link, 1);
  vkit::VJSONValue value;
  vkit::VJSONImporter::ParseString(text, value, kImporterOptions);
  _FillArray(link, 2, value);
}

// Resolve pointers (private): file references only inside the folder given, else the
// database's Resources folder.
void do_JSONResolvePointers(runtimeq7Link* link) {
  auto object = _Object(link, 1);
  std::string folder;
  bool recursive = false;
  sLONG optionArgument = 2;
  if (HasArgument(link, 2) && GetParamKind(link, 2) != kCV_Boolean) {
    vkit::VFolder* given = nullptr;
    if (RetainVFolderParam(link, 2, false, true, &given) && given) {
      folder = given->GetPath().GetPosixPath().ToUTF8();
      given->Release();
    }
    optionArgument = 3;
  } else {
    folder = _ResourcesFolder(link);
  }
  GetBoolOptParam(link, optionArgument, recursive);
  vkit::VJSONValue value(object.Get());
  if (object && !folder.empty()) vkit::VJSONPointerResolver(folder).ResolvePointers(value, recursive);
  _Return(link, value, kKindOfTheValue);
}

void do_JSONValidate(runtimeq7Link* link) {
  if (GetParamKind(link, 1) != kCV_Object || GetParamKind(link, 2) != kCV_Object) {
    ReportDataSourceError(link, kDS_InvalidArgument, kCV_Object);
    returnBool(link, false);
    return;
  }
  auto value = _Object(link, 1);
  auto schema = _Object(link, 2);
  vkit::VJSONValue resolved(schema.Get());
  vkit::VRefPtr<vkit::VJSONObject> result;
  {
    vkit::StErrorContextInstaller local(false, true);
    const std::string folder = _ResourcesFolder(link);
    bool failed = false;
    if (!folder.empty()) failed = vkit::VJSONPointerResolver(folder).ResolvePointers(resolved, true) != vkit::VE_OK;
    if (failed) {
      vkit::VJSONValidator none{vkit::VJSONValue()};
      result = vkit::AdoptRef(none.CreateResultObject(false));
      auto errors = vkit::AdoptRef(new vkit::VJSONArray());
      auto error = vkit::AdoptRef(new vkit::VJSONObject());
      error->SetProperty(vkit::VJSONValidator::ErrorInfo_code, vkit::VJSONValue(sLONG(vkit::VJSONValidator::kErrSystem)));
      error->SetProperty(vkit::VJSONValidator::ErrorInfo_message,
                         vkit::VJSONValue("the schema's references could not be resolved"));
      errors->Push(vkit::VJSONValue(error.Get()));
      result->SetProperty(vkit::VJSONValidator::ErrorInfo_errors, vkit::VJSONValue(errors.Get()));
    } else {
      vkit::VJSONValidator validator(resolved);
      const bool success = validator.Validate(vkit::VJSONValue(value.Get()));
      result = vkit::AdoptRef(validator.CreateResultObject(success));
    }
  }
  returnJSONObject(link, result.Get());
}

void do_JSONGet(runtimeq7Link* link) {
  auto object = _Object(link, 1);
  const vkit::VString name = GetStringParamOrEmpty(link, 2);
  const uint8_t kind = _KindArgument(link, 3);
  const vkit::VJSONValue value = object ? object->GetProperty(name) : vkit::VJSONValue();
  _Return(link, value, kind);
}

void do_JSONGetArray(runtimeq7Link* link) {
  auto object = _Object(link, 1);
  const vkit::VString name = GetStringParamOrEmpty(link, 2);
  _FillArray(link, 3, object ? object->GetProperty(name) : vkit::VJSONValue());
}

void do_JSONGetType(runtimeq7Link* link) {
  auto object = _Object(link, 1);
  const vkit::VString name = GetStringParamOrEmpty(link, 2);
  const vkit::VJSONValue value = object ? object->GetProperty(name) : vkit::VJSONValue();
  returnLong(link, JSONTypeToQ7Kind(value.GetType()));
}

void do_JSONIsDefined(runtimeq7Link* link) {
  auto object = _Object(link, 1);
  if (!HasArgument(link, 2)) {
    returnBool(link, bool(object));
    return;
  }
  const vkit::VString name = GetStringParamOrEmpty(link, 2);
  returnBool(link, object && !object->GetProperty(name).IsUndefined());
}

void do_JSONIsEmpty(runtimeq7Link* link) {
  auto object = _Object(link, 1);
  returnBool(link, !object || object->IsEmpty());
}

void do_JSONGetPropertyNames(runtimeq7Link* link) {
  auto object = _Object(link, 1);
  const bool unicode = IsUnicodeMode(link);
  const uint8_t textKind = unicode ? kCV_ArrayUnicode : kCV_ArrayText;
  champvar names, kinds;
  NewArray(names, textKind, 0, 0);
  NewLongArray(kinds, 0);
  if (object)
    for (const vkit::VJSONObject::Property& p : *object) {
      AddStringToArray(names, p.fName);
      AddLongToArray(kinds, JSONTypeToQ7Kind(p.fValue.GetType()));
    }
  const sLONG last = HasArgument(link, 3) ? 3 : 2;
  champvar* arrays[2] = {&names, &kinds};
  const uint8_t arrayKinds[2] = {textKind, kCV_ArrayLong};
  for (sLONG n = 2; n <= 3; ++n) {
    champvar& array = *arrays[n - 2];
    vkit::VRefPtr<VDataSource> target;
    if (n <= last) target = vkit::AdoptRef(CreateWritableDataSource(link, n));
    if (!target) {
      effcv(array);
      continue;
    }
    const int err = target->SetValue(array);
    if (err != 0) ReportDataSourceError(link, err, arrayKinds[n - 2]);
  }
}

// The arguments are read before the object is made: making it may add a variable, after
// which references to other variables of the call are not read again.
void do_JSONSet(runtimeq7Link* link) {
  std::vector<std::pair<vkit::VString, vkit::VJSONValue>> properties;
  for (sLONG n = 2; n + 1 <= link->fArgumentCount; n += 2) {
    vkit::VJSONValue value;
    GetParamJSONValue(link, n + 1, value);
    properties.emplace_back(GetStringParamOrEmpty(link, n), std::move(value));
  }
  if (auto object = _WritableObject(link, 1)) object->SetProperties(properties);
}

void do_JSONSetNull(runtimeq7Link* link) {
  const vkit::VString name = GetStringParamOrEmpty(link, 2);
  if (auto object = _WritableObject(link, 1)) object->SetProperty(name, vkit::VJSONValue(vkit::JSON_null));
}

void do_JSONSetArray(runtimeq7Link* link) {
  const vkit::VString name = GetStringParamOrEmpty(link, 2);
  if (!HasArgument(link, 3)) {
    ReportDataSourceError(link, kDS_WrongKind, kCV_Array2D);
    return;
  }
  champvar value;
  GetParamCV(link, 3, value);
  vkit::VJSONValue json;
  const int err = _ToJSON(link, value, json);
  effcv(value);
  if (err != 0) ReportDataSourceError(link, err, kCV_Array2D);
  if (!json.IsArray()) {
    auto one = vkit::AdoptRef(new vkit::VJSONArray());
    one->Push(json.IsUndefined() ? vkit::VJSONValue(vkit::JSON_null) : json);
    json = vkit::VJSONValue(one.Get());
  }
  if (auto object = _WritableObject(link, 1)) object->SetProperty(name, json);
}

void do_JSONRemove(runtimeq7Link* link) {
  if (auto object = _Object(link, 1)) object->RemoveProperty(GetStringParamOrEmpty(link, 2));
}

void do_JSONCopy(runtimeq7Link* link) {
  auto object = _Object(link, 1);
  bool resolve = false;
  GetBoolOptParam(link, 2, resolve);
  if (!object) {
    _Return(link, vkit::VJSONValue(vkit::JSON_null), kKindOfTheValue);
    return;
  }
  VJSONClonerQ7 cloner(GetLinkContext(link), resolve);
  vkit::VJSONValue copy;
  cloner.CloneObject(object.Get(), copy);
  _Return(link, copy, kKindOfTheValue);
}

// Arguments (1, 2), (3, 4)... are names and values; a trailing name alone is ignored.
void do_OBNew(runtimeq7Link* link) {
  std::vector<std::pair<vkit::VString, vkit::VJSONValue>> properties;
  for (sLONG n = 1; n + 1 <= link->fArgumentCount; n += 2) {
    vkit::VString name;
    GetStringParam(link, n, name);
    vkit::VJSONValue value;
    GetParamJSONValue(link, n + 1, value);
    properties.emplace_back(std::move(name), std::move(value));
  }
  auto object = vkit::AdoptRef(new vkit::VJSONObject());
  object->SetProperties(properties);
  returnJSONObject(link, object.Get());
}

// Every argument converted, in order; one that converts to undefined becomes null.
void do_NewJSONArray(runtimeq7Link* link) {
  auto array = vkit::AdoptRef(new vkit::VJSONArray());
  array->Reserve(link->fArgumentCount);
  for (sLONG n = 1; n <= link->fArgumentCount; ++n) {
    vkit::VJSONValue value;
    GetParamJSONValue(link, n, value);
    array->Push(value.IsUndefined() ? vkit::VJSONValue(vkit::JSON_null) : value);
  }
  returnJSONArray(link, array.Get());
}

}  // namespace q7
