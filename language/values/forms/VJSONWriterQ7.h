// The toolbox JSON writer carrying a language context: language pointers met inside
// objects are written as the values they designate in that context, and value cells
// can be written directly (StringifyCV) without building a JSON value.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/json/VJSONWriter.h"

namespace q7 {

class ILanguageContext;

class VJSONWriterQ7 : public vkit::VJSONWriter {
 public:
  VJSONWriterQ7(ILanguageContext* context, vkit::uLONG options) : vkit::VJSONWriter(options), fContext(context) {}
  ~VJSONWriterQ7() override = default;

  ILanguageContext* GetLanguageContext() const { return fContext; }

  // The JSON text of the value: 0, or toolbox error 3 (pushed) for a kind without JSON
  // text, 100 for an array text element that cannot be read, 107 (pushed) when the
  // array's text cannot be joined.
  vkit::VError StringifyCV(const champvar& cv, vkit::VString& out);

 private:
  vkit::VError _Scalar(const champvar& cv, vkit::VString& out);
  vkit::VError _Array(const champvar& cv, vkit::VString& out);

  ILanguageContext* fContext;  // not owned
};

}  // namespace q7
