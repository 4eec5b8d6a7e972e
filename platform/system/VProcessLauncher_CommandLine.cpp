// Splitting of a command line into words, the way a POSIX shell splits them, without a shell.
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/system/SystemErrors.h"
#include "platform/system/VProcessLauncher.h"

namespace vkit {

namespace {

bool IsBlank(UniChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

}  // namespace

VError VProcessLauncher::SplitCommandLine(const VString& inCommandLine, std::vector<VString>& outArguments) {
  outArguments.clear();
  std::u16string_view text = inCommandLine.View();
  std::u16string word;
  bool inWord = false;  // a word is open, even when empty ("" gives an empty argument)
  size_t i = 0, n = text.size();
  while (i < n) {
    UniChar c = text[i];
    if (IsBlank(c)) {
      if (inWord) outArguments.emplace_back(std::move(word));
      word.clear();
      inWord = false;
      ++i;
    } else if (c == u'\'') {
      size_t end = text.find(u'\'', i + 1);
      if (end == std::u16string_view::npos) return ThrowError(VE_PROCESS_BAD_COMMAND_LINE, inCommandLine);
      word.append(text.substr(i + 1, end - i - 1));
      inWord = true;
      i = end + 1;
    } else if (c == u'"') {
      inWord = true;
      ++i;
      for (;;) {
        if (i >= n) return ThrowError(VE_PROCESS_BAD_COMMAND_LINE, inCommandLine);
        UniChar d = text[i];
        if (d == u'"') {
          ++i;
          break;
        }
        if (d == u'\\' && i + 1 < n &&
            (text[i + 1] == u'"' || text[i + 1] == u'\\' || text[i + 1] == u'$' || text[i + 1] == u'`')) {
          word += text[i + 1];
          i += 2;
        } else {
          word += d;
          ++i;
        }
      }
    } else if (c == u'\\') {
      if (i + 1 >= n) return ThrowError(VE_PROCESS_BAD_COMMAND_LINE, inCommandLine);
      word += text[i + 1];
      inWord = true;
      i += 2;
    } else {
      word += c;
      inWord = true;
      ++i;
    }
  }
  if (inWord) outArguments.emplace_back(std::move(word));
  return VE_OK;
}

}  // namespace vkit
