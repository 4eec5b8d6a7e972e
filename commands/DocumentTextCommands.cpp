#include "commands/DocumentTextCommands.h"

#include <string>

#include "commands/ModeText.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CharsetArguments.h"
#include "language/engine/arguments/FileArguments.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VTextConverters.h"

namespace q7 {

namespace {

constexpr sLONG kLineEndingsUnchanged = 1;
constexpr sLONG kLineEndingsCRLF = 2;
constexpr sLONG kLineEndingsCR = 3;
constexpr sLONG kLineEndingsLF = 4;
constexpr sLONG kDefaultLineEndings = kLineEndingsCR;
constexpr vkit::CharSet kPlatformDefaultCharset = vkit::VTC_UTF_8;
constexpr sWORD kErrUnknownCharset = -10512;
constexpr sLONG kRuntimeErrorList = 91;
constexpr sLONG kMessageUnknownCharset = 129;
constexpr sWORD kActionReadingFile = 75;
constexpr sWORD kActionWritingFile = 76;

// The character set of argument n (the default without it); false after the error of an
// unknown set.
bool _Charset(runtimeq7Link* link, sLONG n, vkit::CharSet fallback, vkit::CharSet& out) {
  out = HasArgument(link, n) ? GetCharsetParameter(link, n) : fallback;
  if (out != vkit::VTC_UNKNOWN) return true;
  ThrowErrorQ7(GetLinkContext(link), kErrUnknownCharset, kRuntimeErrorList, kMessageUnknownCharset, nullptr);
  return false;
}

sLONG _Mode(runtimeq7Link* link, sLONG n) {
  return HasArgument(link, n) ? GetCarriageReturnModeParameter(link, n) : kDefaultLineEndings;
}

void _ReportFileError(runtimeq7Link* link, sWORD action, vkit::VError err, const vkit::VFile& file) {
  vkit::VString path;
  file.GetPath(path);
  ThrowFileErrorQ7IfNecessary(GetLinkContext(link), action, err, path);
}

}  // namespace

vkit::VString ConvertLineEndings(const vkit::VString& text, sLONG mode) {
  if (mode != kLineEndingsCRLF && mode != kLineEndingsCR && mode != kLineEndingsLF) return text;
  const std::u16string ending = mode == kLineEndingsCRLF ? u"\r\n" : mode == kLineEndingsCR ? u"\r" : u"\n";
  const std::u16string& in = text.Std();
  std::u16string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == u'\r') {
      if (i + 1 < in.size() && in[i + 1] == u'\n') ++i;
      out += ending;
    } else if (in[i] == u'\n') {
      out += ending;
    } else {
      out += in[i];
    }
  }
  return vkit::VString(std::move(out));
}

void do_DocumentToText(runtimeq7Link* link) {
  vkit::VFile* raw = nullptr;
  const bool found = RetainVFileParam(link, 1, true, &raw);
  vkit::VRefPtr<vkit::VFile> file = vkit::AdoptRef(raw);
  vkit::CharSet charset;
  if (!found || !file || !_Charset(link, 2, kPlatformDefaultCharset, charset))
    return ReturnModeText(link, vkit::VString());
  std::string bytes;
  const vkit::VError err = file->GetContent(bytes);
  if (err != vkit::VE_OK) {
    _ReportFileError(link, kActionReadingFile, err, *file);
    return ReturnModeText(link, vkit::VString());
  }
  const sLONG mark = GetBOMSizeIfUnicodeAndAdjustCharSet(charset, bytes.data(), sLONG(bytes.size()));
  vkit::VString text;
  vkit::VTextConverters::ConvertToVString(bytes.data() + mark, bytes.size() - size_t(mark), charset, text);
  ReturnModeText(link, ConvertLineEndings(text, _Mode(link, 3)));
}

void do_TextToDocument(runtimeq7Link* link) {
  vkit::VFile* raw = nullptr;
  RetainVFileParam(link, 1, false, &raw);
  vkit::VRefPtr<vkit::VFile> file = vkit::AdoptRef(raw);
  vkit::VString text;
  vkit::CharSet charset;
  if (!file || !GetStringParam(link, 2, text) || !_Charset(link, 3, vkit::VTC_UTF_8, charset)) return;
  std::string bytes;
  vkit::VTextConverters::ConvertFromVString(ConvertLineEndings(text, _Mode(link, 4)), charset, bytes);
  const vkit::VError err = file->SetContent(bytes.data(), bytes.size());
  if (err != vkit::VE_OK) _ReportFileError(link, kActionWritingFile, err, *file);
}

}  // namespace q7
