// The private syntax tooling commands: whether a line of text parses, what it becomes
// after the object syntax rewrite, and whether every line of one method or of all
// project methods parses, alone and as a whole method. The method commands log the
// failing methods and lines into the database's Logs folder and answer false when any
// failed. The language binds them by number (1490, 1492, 1493, 1494, 1499) and hands
// them the calling frame's database and their argument.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7Database;
class VQ7ParseTreeNode;

// _Q7_SYNTAX_PARSE_STRING: whether the text parses as one line.
bool do_ParseString(const VQ7Database* database, const vkit::VString& text);
// _Q7_SYNTAX_PREPROCESS_STRING: the line rewritten and written back as text; empty when
// it does not parse or cannot be rewritten.
void do_TransformString(const VQ7Database* database, const vkit::VString& text, vkit::VString& outText);
// _Q7_SYNTAX_PARSE_ALL, _Q7_SYNTAX_PARSE_METHOD, _Q7_SYNTAX_PREPROCESS_METHOD.
bool do_SyntaxParseAll(const VQ7Database* database);
bool do_SyntaxParseMethod(const VQ7Database* database, const vkit::VString& name);
bool do_SyntaxTransformMethod(const VQ7Database* database, const vkit::VString& name);

// The text of a line tree after the rewrite (the tree is consumed); what
// do_TransformString answers once the text is parsed.
void TransformTreeToText(VQ7ParseTreeNode* tree, vkit::VString& outText);

// The log file name of a method command for a method name, with the characters that
// have a meaning in paths escaped as %XX.
vkit::VString SyntaxLogFileName(const char* prefix, const vkit::VString& methodName);

}  // namespace q7
