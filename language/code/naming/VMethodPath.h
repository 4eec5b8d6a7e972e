// A method path: the one text by which the language names a piece of code (a project
// method, a database method, a trigger, a form method or the method of a form object).
// Parsed from text, built back into text, with "%XX" escapes for the characters that may
// not stand inside one part.
#pragma once

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// What a path designates; powers of two, so that a set of kinds is a mask.
enum EMethodPathKind : int32_t {
  ePath_None = 0,
  ePath_ProjectMethod = 1,
  ePath_DatabaseMethod = 2,
  ePath_ProjectForm = 4,
  ePath_Trigger = 8,
  ePath_TableForm = 16,
};
constexpr int32_t kAllMethodPathKinds = 31;

class VMethodPath : public vkit::VObject {
 public:
  static constexpr const char* kPrefix_DatabaseMethod = "[databaseMethod]";
  static constexpr const char* kPrefix_Trigger = "[trigger]";
  static constexpr const char* kPrefix_ProjectForm = "[projectForm]";
  static constexpr const char* kPrefix_TableForm = "[tableForm]";
  static constexpr const char* kSuffix_FormMethod = "{formMethod}";
  static constexpr int32_t kDatabaseMethodCount = 16;

  VMethodPath() = default;
  explicit VMethodPath(const vkit::VString& path) { InitFromPath(path); }
  VMethodPath(const VMethodPath&) = default;
  VMethodPath& operator=(const VMethodPath&) = default;

  void Clear();
  // Parses a path text; the kind is ePath_None when it does not parse. The text is kept
  // as given, so that GetPath answers it back unchanged for a path that did not parse.
  void InitFromPath(const vkit::VString& path);
  // The initialisers from parts take the parts unescaped and forget any kept path text.
  void InitFromProjectMethod(const vkit::VString& name);
  void InitFromDatabaseMethod(const vkit::VString& pathName);
  void InitFromProjectFormMethod(const vkit::VString& formName);
  void InitFromProjectFormObjectMethod(const vkit::VString& formName, const vkit::VString& objectName);
  void InitFromTriggerMethod(const vkit::VString& tableName);
  void InitFromTableFormMethod(const vkit::VString& tableName, const vkit::VString& formName);
  void InitFromTableFormObjectMethod(const vkit::VString& tableName, const vkit::VString& formName,
                                     const vkit::VString& objectName);

  void GetPath(vkit::VString& out) const;
  vkit::VString GetPath() const { vkit::VString s; GetPath(s); return s; }

  EMethodPathKind GetKind() const { return fKind; }
  const vkit::VString& GetName() const { return fName; }
  const vkit::VString& GetTableName() const { return fTableName; }
  const vkit::VString& GetObjectName() const { return fObjectName; }

  // A table form path with both a table and a form name (its object paths included).
  bool IsTableFormMethod() const;
  // A path with an object name inside a project form or a table form.
  bool IsFormObjectMethod() const;

  static void EncodePartOfMethodPath(vkit::VString& ioPart);
  static void DecodePartOfMethodPath(vkit::VString& ioPart);
  // 1..16 give the fixed path name; any other number answers false, out untouched.
  static bool GetDatabaseMethodPathName(int32_t number, vkit::VString& out);
  // number := 0, then the number of the name; true for 1..16 only ("none" answers false).
  static bool GetDatabaseMethodIndexFromPathName(const vkit::VString& name, int32_t& number);

 private:
  EMethodPathKind fKind = ePath_None;
  vkit::VString fName;
  vkit::VString fTableName;
  vkit::VString fObjectName;
  vkit::VString fPathText;
};

// The comparison of names in paths and in the code they designate: case and accents
// ignored, as the method and form catalogues compare names.
bool SameCodeName(const vkit::VString& a, const vkit::VString& b);

}  // namespace q7
