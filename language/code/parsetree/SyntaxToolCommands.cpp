#include "language/code/parsetree/SyntaxToolCommands.h"

#include <string>

#include "language/code/parsetree/IQ7MethodCatalogue.h"
#include "language/code/parsetree/VQ7ObjectSyntaxToCommandsTransform.h"
#include "language/code/parsetree/VQ7Parser.h"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFileDesc.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

namespace {

IQ7MethodCatalogue* gMethodCatalogue = nullptr;

// The failures of one command: log entries, and whether anything failed (a method may
// fail without an entry).
struct SyntaxLog {
  void Add(const vkit::VString& name, sLONG line = 0) {
    fText.AppendString(name);
    if (line > 0) fText.AppendString(vkit::VString("_" + std::to_string(line)));
    fText.AppendUniChar(u'\n');
  }
  vkit::VString fText;
  bool fFailed = false;
};

bool _Parses(VQ7ParseTreeNode* tree) {
  if (!tree) return false;
  VQ7ParseTreeNode::RecursiveClean(tree);
  return true;
}

// Whether the line holds a token other than an end of line or a comment.
bool _HasCode(FormulaHandle line) {
  for (VQ7TokenIterator it(line); it.IsValid(); ++it)
    if (it.GetToken().GetKind() != plusrien && it.GetToken().GetKind() != comment) return true;
  return false;
}

// Every line alone, then the method as a whole.
void _CheckMethod(const VQ7Parser& parser, const VQ7MethodEntry& method, bool logWholeMethod, SyntaxLog& log) {
  vkit::VRefPtr<VQ7Tokens> code = vkit::AdoptRef(LoadTokens(parser.GetDatabase(), method.fNumber, nullptr));
  if (!code) {
    log.Add(method.fName);
    log.fFailed = true;
  } else {
    for (sLONG line = 1; line <= code->GetCount(); ++line) {
      if (!_HasCode(code->GetLine(line))) continue;
      if (!_Parses(parser.Parse(code->GetLine(line)))) {
        log.Add(method.fName, line);
        log.fFailed = true;
      }
    }
  }
  if (!_Parses(parser.Parse(int(method.fNumber)))) {
    log.fFailed = true;
    if (logWholeMethod) log.Add(method.fName);
  }
}

// Writes the log text (UTF-8, replacing an older file) into the database's Logs folder,
// created with its parents when missing. The command's answer does not depend on the
// outcome, and a failure raises nothing in the language.
void _WriteLog(const VQ7Database* database, const vkit::VString& fileName, const vkit::VString& text) {
  const IQ7MethodCatalogue* catalogue = GetMethodCatalogue();
  vkit::VString folderPath = catalogue ? catalogue->GetLogsFolderPath(database) : vkit::VString();
  if (folderPath.IsEmpty()) return;
  vkit::StErrorContextInstaller silent(false, true);
  vkit::VFolder folder(folderPath, vkit::FPS_POSIX);
  if (folder.CreateRecursive() != vkit::VE_OK) return;
  vkit::VFile file(folder, fileName);
  vkit::VFileDesc* desc = nullptr;
  if (file.Open(vkit::FA_READ_WRITE, &desc, vkit::FileOpenOptions(vkit::FO_CreateIfNotFound | vkit::FO_Overwrite)) !=
          vkit::VE_OK ||
      !desc)
    return;
  std::string bytes = text.ToUTF8();
  if (desc->PutData(bytes.data(), vkit::VSize(bytes.size()), 0) == vkit::VE_OK) desc->SetSize(sLONG8(bytes.size()));
  delete desc;
}

// The end of the three method commands.
bool _Finish(const VQ7Database* database, const vkit::VString& fileName, const SyntaxLog& log) {
  if (!log.fFailed) return true;
  _WriteLog(database, fileName, log.fText);
  return false;
}

template <class Check>
bool _ForMethods(const VQ7Database* database, const vkit::VString& fileName, Check check) {
  const IQ7MethodCatalogue* catalogue = GetMethodCatalogue();
  std::vector<VQ7MethodEntry> methods;
  if (!catalogue || !catalogue->GetProjectMethods(database, methods)) return true;
  VQ7Parser parser(database, false);
  SyntaxLog log;
  for (const VQ7MethodEntry& method : methods) check(parser, method, log);
  return _Finish(database, fileName, log);
}

bool _SameName(const VQ7MethodEntry& method, const vkit::VString& name) {
  return method.fName.EqualToString(name, false);
}

}  // namespace

IQ7MethodCatalogue* GetMethodCatalogue() { return gMethodCatalogue; }
void SetMethodCatalogue(IQ7MethodCatalogue* catalogue) { gMethodCatalogue = catalogue; }

vkit::VString SyntaxLogFileName(const char* prefix, const vkit::VString& methodName) {
  static const char16_t kEscaped[] = u"\\/:*?\"<>|%";
  static const char kHex[] = "0123456789ABCDEF";
  vkit::VString name(prefix);
  for (vkit::VIndex i = 1; i <= methodName.GetLength(); ++i) {
    const vkit::UniChar c = methodName.GetUniChar(i);
    bool escape = c < 0x20;
    for (const char16_t* e = kEscaped; *e && !escape; ++e) escape = c == *e;
    if (escape) {
      name.AppendUniChar(u'%');
      name.AppendUniChar(vkit::UniChar(kHex[(c >> 4) & 0xF]));
      name.AppendUniChar(vkit::UniChar(kHex[c & 0xF]));
    } else {
      name.AppendUniChar(c);
    }
  }
  name.AppendString(vkit::VString(".log"));
  return name;
}

void TransformTreeToText(VQ7ParseTreeNode* tree, vkit::VString& outText) {
  if (!tree) return;
  VQ7ObjectSyntaxToCommandsTransform rewrite;
  if (rewrite(&tree) && tree) VQ7Parser::ToString(tree, outText, 1);
  if (tree) VQ7ParseTreeNode::RecursiveClean(tree);
}

bool do_SyntaxParseAll(const VQ7Database* database) {
  return _ForMethods(database, vkit::VString("do_SyntaxParseAll.log"),
                     [](const VQ7Parser& parser, const VQ7MethodEntry& method, SyntaxLog& log) {
                       if (!method.fInTrash) _CheckMethod(parser, method, true, log);
                     });
}

bool do_SyntaxParseMethod(const VQ7Database* database, const vkit::VString& name) {
  return _ForMethods(database, SyntaxLogFileName("do_SyntaxParseMethod.", name),
                     [&name](const VQ7Parser& parser, const VQ7MethodEntry& method, SyntaxLog& log) {
                       if (_SameName(method, name)) _CheckMethod(parser, method, false, log);
                     });
}

bool do_SyntaxTransformMethod(const VQ7Database* database, const vkit::VString& name) {
  return _ForMethods(database, SyntaxLogFileName("do_SyntaxTransformedMethod.", name),
                     [&name](const VQ7Parser& parser, const VQ7MethodEntry& method, SyntaxLog& log) {
                       if (!_SameName(method, name)) return;
                       VQ7ParseTreeNode* tree = parser.Parse(int(method.fNumber));
                       if (!tree) {
                         log.Add(method.fName);
                         log.fFailed = true;
                         return;
                       }
                       VQ7ObjectSyntaxToCommandsTransform rewrite;
                       rewrite.fMethodNumber = method.fNumber;
                       // A tree the rewrite cannot express fails like one that does not parse.
                       if (!rewrite(&tree)) {
                         log.Add(method.fName);
                         log.fFailed = true;
                       }
                       if (tree) VQ7ParseTreeNode::RecursiveClean(tree);
                     });
}

}  // namespace q7
