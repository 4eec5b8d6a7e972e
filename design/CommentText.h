// The three forms a comment's text takes: plain text, RTF (how a comment is stored) and
// span-tagged styled text (how the language exchanges it: the text with its characters
// '<', '>' and '&' written as entities, styled stretches inside <span style="...">).
// Both styled forms carry the styles bold, italic and underline; other styles are read
// and dropped, their text kept. Lines end with a carriage return.
#pragma once

#include <string>
#include <vector>

#include "platform/bedrock/text/VString.h"

namespace q7 {

struct CommentRun {
  std::u16string fText;
  bool fBold = false;
  bool fItalic = false;
  bool fUnderline = false;
  bool SameStyle(const CommentRun& o) const {
    return fBold == o.fBold && fItalic == o.fItalic && fUnderline == o.fUnderline;
  }
};
using CommentRuns = std::vector<CommentRun>;

CommentRuns ReadCommentRTF(const vkit::VString& rtf);
CommentRuns ReadCommentSpanText(const vkit::VString& span);
vkit::VString WriteCommentRTF(const CommentRuns& runs);
vkit::VString WriteCommentSpanText(const CommentRuns& runs);
vkit::VString WriteCommentPlainText(const CommentRuns& runs);

}  // namespace q7
