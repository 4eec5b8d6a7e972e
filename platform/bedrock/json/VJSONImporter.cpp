#include "platform/bedrock/json/VJSONImporter.h"

#include <simdjson.h>

#include <algorithm>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONImporterBuilder.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/json/VJSONPathsAndLines.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace vkit {

const VString VJSONImporter::sNameOfThePropertyWithPathsAndLines("__pathsAndLines");

namespace {

// Above this the text is refused rather than handed to the parser (simdjson's own limit).
constexpr VSize kMaxTextSize = VSize(0xFFFFFFFF) - simdjson::SIMDJSON_PADDING;

// Blanks comments (keeping line breaks, so that offsets and lines stay true), in place.
void BlankComments(char* p, char* end) {
  while (p < end) {
    char c = *p;
    if (c == '"') {
      for (++p; p < end && *p != '"'; ++p)
        if (*p == '\\' && p + 1 < end) ++p;
      ++p;
    } else if (c == '/' && p + 1 < end && p[1] == '/') {
      for (; p < end && *p != '\n'; ++p) *p = ' ';
    } else if (c == '/' && p + 1 < end && p[1] == '*') {
      char* close = p + 2;
      while (close + 1 < end && !(close[0] == '*' && close[1] == '/')) ++close;
      char* stop = (close + 1 < end) ? close + 2 : end;
      for (; p < stop; ++p)
        if (*p != '\n') *p = ' ';
    } else {
      ++p;
    }
  }
}

// Blanks a comma that only white space separates from a closing bracket or brace.
void BlankTrailingCommas(char* p, char* end) {
  while (p < end) {
    char c = *p;
    if (c == '"') {
      for (++p; p < end && *p != '"'; ++p)
        if (*p == '\\' && p + 1 < end) ++p;
      ++p;
    } else if (c == ',') {
      char* q = p + 1;
      while (q < end && (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r')) ++q;
      if (q < end && (*q == ']' || *q == '}')) *p = ' ';
      ++p;
    } else {
      ++p;
    }
  }
}

void LocateOffset(const char* data, sLONG8 offset, VJSONImporter::ErrorInfo& info) {
  info.fOffset = offset;
  if (offset < 0) return;
  const char* at = data + offset;
  sLONG line = 1;
  const char* lineStart = data;
  for (const char* p = data; p < at; ++p)
    if (*p == '\n') {
      ++line;
      lineStart = p + 1;
    }
  info.fLine = line;
  info.fColumn = sLONG(at - lineStart) + 1;
}

// Parses the padded buffer; on failure fills info and pushes the error.
VError ParseBuffer(std::string& buffer, VSize skip, VJSONValue& out, uLONG options,
                   VJSONImporter::ErrorInfo* outError) {
  VSize size = buffer.size() - skip;
  buffer.reserve(buffer.size() + simdjson::SIMDJSON_PADDING);
  char* data = buffer.data() + skip;
  VJSONImporterBuilder builder(data, size);
  VError err = builder.Build(out);
  if (err == VE_JSON_PARSE && (options & (kJSONImporterAllowComments | kJSONImporterAllowTrailingCommas))) {
    // Strict first (no cost for well-formed text); only broken text gets the tolerant pass.
    if (options & kJSONImporterAllowComments) BlankComments(data, data + size);
    if (options & kJSONImporterAllowTrailingCommas) BlankTrailingCommas(data, data + size);
    VJSONImporterBuilder tolerant(data, size);
    err = tolerant.Build(out);
    if (err != VE_OK) builder = tolerant;
  }
  VJSONImporter::ErrorInfo info;
  info.fError = err;
  if (err != VE_OK) {
    LocateOffset(data, builder.GetErrorOffset(), info);
    info.fReason = builder.GetReason();
    auto* e = new VErrorBase(err);
    if (info.fOffset >= 0) {
      e->SetParameter(VString("offset"), VString::FromLongValue(info.fOffset));
      e->SetParameter(VString("line"), VString::FromLongValue(info.fLine));
      e->SetParameter(VString("column"), VString::FromLongValue(info.fColumn));
    }
    e->SetParameter(VString("reason"), VString(std::string_view(info.fReason)));
    PushErrorAndRelease(e);
  }
  if (outError) *outError = std::move(info);
  return err;
}

VSize ByteOrderMarkSize(const std::string& s) {
  return (s.size() >= 3 && uint8_t(s[0]) == 0xEF && uint8_t(s[1]) == 0xBB && uint8_t(s[2]) == 0xBF) ? 3 : 0;
}

VError TooLarge(VJSONValue& out, VJSONImporter::ErrorInfo* outError) {
  out.SetUndefined();
  if (outError) {
    *outError = VJSONImporter::ErrorInfo();
    outError->fError = VE_STREAM_TOO_LARGE;
    outError->fReason = "text too large";
  }
  return ThrowError(VE_STREAM_TOO_LARGE);
}

}  // namespace

VError VJSONImporter::ParseString(const VString& text, VJSONValue& out, uLONG options, ErrorInfo* outError) {
  if (VSize(text.GetLength()) * 3 > kMaxTextSize) return TooLarge(out, outError);
  thread_local std::string tBuffer;
  text.ToUTF8(tBuffer);
  VError err = ParseBuffer(tBuffer, ByteOrderMarkSize(tBuffer), out, options, outError);
  if (tBuffer.capacity() > (VSize(16) << 20)) std::string().swap(tBuffer);
  if (err == VE_OK && (options & kJSONImporterWithPathsAndLines)) StorePathsAndLines(text, out);
  return err;
}

void VJSONImporter::StorePathsAndLines(const VString& text, VJSONValue& ioValue) {
  if (VJSONObject* object = ioValue.GetObject()) {
    VRefPtr<VJSONObject> record = AdoptRef(CreateJSONPathsAndLines(text));
    object->SetProperty(sNameOfThePropertyWithPathsAndLines, VJSONValue(record.Get()));
  }
}

VError VJSONImporter::ParseUTF8(const char* data, VSize size, VJSONValue& out, uLONG options, ErrorInfo* outError) {
  if (size > kMaxTextSize) return TooLarge(out, outError);
  thread_local std::string tBuffer;
  tBuffer.reserve(size + simdjson::SIMDJSON_PADDING);
  tBuffer.assign(data ? data : "", data ? size : 0);
  VError err = ParseBuffer(tBuffer, ByteOrderMarkSize(tBuffer), out, options, outError);
  if (tBuffer.capacity() > (VSize(16) << 20)) std::string().swap(tBuffer);
  return err;
}

}  // namespace vkit
