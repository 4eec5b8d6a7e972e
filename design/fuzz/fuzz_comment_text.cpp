// Comment texts read from outside (structure resources, the language): the input as UTF-8
// read both as RTF and as span-tagged text. Whatever it is, the styled text written back
// reads again to the same plain text and styles.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "design/CommentText.h"

namespace {

bool SameRuns(const q7::CommentRuns& a, const q7::CommentRuns& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].fText != b[i].fText || !a[i].SameStyle(b[i])) return false;
  return true;
}

// Runs after a line end is read from either form: a lone LF or CR LF becomes a CR.
q7::CommentRuns Normalized(q7::CommentRuns runs) {
  for (auto& run : runs) {
    std::u16string text;
    for (size_t i = 0; i < run.fText.size(); ++i) {
      const char16_t c = run.fText[i];
      if (c == '\r' && i + 1 < run.fText.size() && run.fText[i + 1] == '\n') continue;
      text += c == '\n' ? u'\r' : c;
    }
    run.fText = text;
  }
  return runs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vkit::VString text(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const q7::CommentRuns& runs : {q7::ReadCommentRTF(text), q7::ReadCommentSpanText(text)}) {
    const q7::CommentRuns expected = q7::ReadCommentSpanText(q7::WriteCommentSpanText(runs));
    if (!SameRuns(Normalized(runs), q7::ReadCommentRTF(q7::WriteCommentRTF(runs)))) std::abort();
    if (!SameRuns(Normalized(runs), expected)) std::abort();
    q7::WriteCommentPlainText(runs);
  }
  return 0;
}
