// One JSON value: null, false, true, a string, a number, an object, an array, or
// undefined (a value that JavaScript has and JSON has not: undefined members are left
// out when stringified). Sixteen bytes, cheap to copy: strings, objects and arrays are
// reference counted and shared between copies, as JavaScript shares objects.
#pragma once

#include <atomic>
#include <utility>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

class VJSONObject;
class VJSONArray;

// The type codes are exchanged with the language and stored in binary JSON: never renumber.
enum JSONType : uint8_t {
  JSON_null = 0,
  JSON_false = 1,
  JSON_true = 2,
  JSON_string = 3,
  JSON_number = 4,
  JSON_object = 5,
  JSON_array = 6,
  JSON_undefined = 7,
};

class VJSONValue {
 public:
  VJSONValue() : fType(JSON_undefined) { fNumber = 0; }
  // null, false, true or undefined; string gives "", number 0, object and array new empty ones.
  explicit VJSONValue(JSONType type);
  explicit VJSONValue(bool b) : fType(b ? JSON_true : JSON_false) { fNumber = 0; }
  VJSONValue(Real n) : fType(JSON_number) { fNumber = n; }
  VJSONValue(sLONG n) : VJSONValue(Real(n)) {}
  VJSONValue(sLONG8 n) : VJSONValue(Real(n)) {}
  VJSONValue(const VString& s);
  VJSONValue(VString&& s);
  VJSONValue(const char* utf8) : VJSONValue(VString(utf8)) {}
  // Shares the object or array (one more reference); none gives null.
  VJSONValue(VJSONObject* object);
  VJSONValue(VJSONArray* array);

  VJSONValue(const VJSONValue& o) : fType(o.fType) { fNumber = o.fNumber; _Retain(); }
  VJSONValue(VJSONValue&& o) noexcept : fType(o.fType) {
    fNumber = o.fNumber;
    o.fType = JSON_undefined;
  }
  VJSONValue& operator=(const VJSONValue& o) {
    VJSONValue tmp(o);
    Swap(tmp);
    return *this;
  }
  VJSONValue& operator=(VJSONValue&& o) noexcept {
    VJSONValue tmp(std::move(o));
    Swap(tmp);
    return *this;
  }
  ~VJSONValue() { _Release(); }
  void Swap(VJSONValue& o) noexcept {
    std::swap(fType, o.fType);
    std::swap(fNumber, o.fNumber);
  }

  JSONType GetType() const { return fType; }
  bool IsNull() const { return fType == JSON_null; }
  bool IsUndefined() const { return fType == JSON_undefined; }
  bool IsBool() const { return fType == JSON_true || fType == JSON_false; }
  bool IsTrue() const { return fType == JSON_true; }
  bool IsFalse() const { return fType == JSON_false; }
  bool IsString() const { return fType == JSON_string; }
  bool IsNumber() const { return fType == JSON_number; }
  bool IsObject() const { return fType == JSON_object; }
  bool IsArray() const { return fType == JSON_array; }

  // Typed reads; a value of another type answers false, 0, the empty text or none.
  bool GetBool() const { return fType == JSON_true; }
  Real GetNumber() const { return fType == JSON_number ? fNumber : 0; }
  const VString& GetString() const;
  void GetString(VString& out) const { out = GetString(); }
  VJSONObject* GetObject() const { return fType == JSON_object ? fObject : nullptr; }
  VJSONArray* GetArray() const { return fType == JSON_array ? fArray : nullptr; }

  void SetNull() { *this = VJSONValue(JSON_null); }
  void SetUndefined() { *this = VJSONValue(); }
  void SetBool(bool b) { *this = VJSONValue(b); }
  void SetNumber(Real n) { *this = VJSONValue(n); }
  void SetString(const VString& s) { *this = VJSONValue(s); }
  void SetObject(VJSONObject* o) { *this = VJSONValue(o); }
  void SetArray(VJSONArray* a) { *this = VJSONValue(a); }

  // The compact JSON text of the value (VJSONWriter with the given option bits).
  VError Stringify(VString& out, uLONG writerOptions = 0) const;
  // Parses a UTF-8 JSON file (VJSONImporter); on error the value is undefined.
  VError LoadFromFile(const VString& path, uLONG importerOptions = 0);

  // The texts of the literals.
  static const VString sNullString;
  static const VString sTrueString;
  static const VString sFalseString;
  static const VString sUndefinedString;

 private:
  friend class VJSONWriter;
  struct SharedString;
  // The shared part of a string, object or array (none for the others), for prefetching.
  const void* _Shared() const {
    return (fType == JSON_string || fType == JSON_object || fType == JSON_array) ? fString : nullptr;
  }
  void _Retain() const;
  void _Release();

  union {
    Real fNumber;
    SharedString* fString;
    VJSONObject* fObject;
    VJSONArray* fArray;
  };
  JSONType fType;
};

}  // namespace vkit
