// Code descriptors: the identity card of one piece of code (a project method, a form
// method, the method of a form object, a trigger, a database method, the code of web
// template tags). A descriptor says what the code is called, which method path names it,
// which table and form it belongs to, and how it is written to and read from a stream.
// Reference counted: created with a count of 1.
#pragma once

#include "database/catalogues/VFormList.h"
#include "database/catalogues/VMethodList.h"
#include "language/code/naming/VMethodPath.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/streams/VStream.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VDBQ7TableProxy;

class VMethodInfo;
class VQ7Database;

enum ECodeType : int32_t {
  eCode_ProjectMethod = 1,
  eCode_FormObjectMethod = 2,
  eCode_FormMethod = 3,
  eCode_DatabaseMethod = 5,
  eCode_Trigger = 7,
  eCode_TagParser = 9,
};

class VCodeDescriptor : public vkit::VRefCountedObject {
 public:
  ECodeType GetCodeType() const { return fCodeType; }
  int32_t GetCodeID() const { return fCodeID; }
  void SetCodeID(int32_t id) { fCodeID = id; }
  VQ7Database* GetDatabase() const { return fDatabase; }

  virtual int32_t aGetIconID() const { return 871; }
  virtual void GetLabelString(vkit::VString& out, bool decorated) = 0;
  virtual bool IsCompilerMethod() { return false; }
  virtual void GetEditorWindowTitle(vkit::VString& out) { out.Clear(); }
  virtual VDBQ7TableProxy* GetAssociatedTable() const { return nullptr; }
  virtual bool IsEditionAllowed();
  virtual bool BelongsToForm(int32_t /*formID*/) const { return false; }
  virtual vkit::VRefPtr<VFormInfo> aRetainFormInfo() { return {}; }
  // Reads what WriteToStream wrote after the leading code type; the stream's error.
  virtual vkit::VError ReadFromStream(vkit::VStream& stream, int32_t param);
  virtual vkit::VError WriteToStream(vkit::VStream& stream) const;
  virtual bool Validate() { return fDatabase != nullptr; }
  // Empties the path; true when the descriptor has one.
  virtual bool GetMethodPath(VMethodPath& path);
  // Same code: called with a descriptor of the same class (another class answers false).
  virtual bool DoMatch(const VCodeDescriptor& other) const = 0;

  // Both validated, then same type, code id and database.
  bool IsEqual(VCodeDescriptor& other);

  // An empty descriptor of the class of the type (1, 2, 3, 5, 7), null for any other.
  static VCodeDescriptor* NewCodeDesc(int32_t type);
  // out := a new descriptor read from the stream, or null. A type without a class reads
  // as no descriptor and the stream's status; an error releases what was read.
  static vkit::VError ReadCodeDescFromStream(vkit::VStream& stream, int32_t param, VCodeDescriptor*& out);
  static vkit::VError WriteCodeDescToStream(vkit::VStream& stream, const VCodeDescriptor& desc);

 protected:
  VCodeDescriptor(ECodeType type, VQ7Database* database, int32_t codeID)
      : fCodeType(type), fCodeID(codeID), fDatabase(database) {}

  ECodeType fCodeType;
  int32_t fCodeID;
  VQ7Database* fDatabase;  // not owned
};

class VProjectMethodDesc : public VCodeDescriptor {
 public:
  VProjectMethodDesc(VQ7Database* database, int32_t codeID);
  VProjectMethodDesc(VQ7Database* database, const vkit::VString& name, int32_t codeID);

  void GetLabelString(vkit::VString& out, bool decorated) override;
  bool IsCompilerMethod() override;
  void GetEditorWindowTitle(vkit::VString& out) override;
  vkit::VError ReadFromStream(vkit::VStream& stream, int32_t param) override;
  bool Validate() override;
  bool GetMethodPath(VMethodPath& path) override;
  bool DoMatch(const VCodeDescriptor& other) const override;

  bool GetMethodName(vkit::VString& out);
  vkit::VRefPtr<VMethodInfo> RetainMethodInfo() const;

 private:
  vkit::VString fName;
  bool fValidated;
};

class VFormMethodDesc : public VCodeDescriptor {
 public:
  VFormMethodDesc(VQ7Database* database, VDBQ7TableProxy* table, int32_t codeID, int32_t formID,
                  const vkit::VString& formName);
  VFormMethodDesc(VQ7Database* database, VDBQ7TableProxy* table, const VFormInfo& form);

  int32_t aGetIconID() const override { return 870; }
  void GetLabelString(vkit::VString& out, bool decorated) override;
  void GetEditorWindowTitle(vkit::VString& out) override;
  VDBQ7TableProxy* GetAssociatedTable() const override { return fTable; }
  bool BelongsToForm(int32_t formID) const override { return formID == fFormID; }
  vkit::VRefPtr<VFormInfo> aRetainFormInfo() override;
  vkit::VError ReadFromStream(vkit::VStream& stream, int32_t param) override;
  vkit::VError WriteToStream(vkit::VStream& stream) const override;
  bool Validate() override;
  bool GetMethodPath(VMethodPath& path) override;
  bool DoMatch(const VCodeDescriptor& other) const override;

  int32_t GetFormID() const { return fFormID; }
  const vkit::VString& GetFormName() const { return fFormName; }

 private:
  friend class VCodeDescriptor;
  VFormMethodDesc() : VCodeDescriptor(eCode_FormMethod, nullptr, 0) {}
  int32_t fFormID = 0;
  vkit::VString fFormName;
  VDBQ7TableProxy* fTable = nullptr;
  bool fValidated = false;
};

class VFormObjectMethodDesc : public VCodeDescriptor {
 public:
  VFormObjectMethodDesc(VQ7Database* database, VDBQ7TableProxy* table, int32_t formID, int32_t codeID,
                        const vkit::VString& formName, const vkit::VString& objectName,
                        const vkit::VString& scriptRefName);

  int32_t aGetIconID() const override { return 869; }
  void GetLabelString(vkit::VString& out, bool decorated) override { _GetLabelString(out, false, decorated); }
  void GetEditorWindowTitle(vkit::VString& out) override;
  VDBQ7TableProxy* GetAssociatedTable() const override { return fTable; }
  bool BelongsToForm(int32_t formID) const override { return formID == fFormID; }
  vkit::VRefPtr<VFormInfo> aRetainFormInfo() override;
  vkit::VError ReadFromStream(vkit::VStream& stream, int32_t param) override;
  vkit::VError WriteToStream(vkit::VStream& stream) const override;
  bool Validate() override;
  bool GetMethodPath(VMethodPath& path) override;
  bool DoMatch(const VCodeDescriptor& other) const override;

  void GetLabelStringUsingVariableName(vkit::VString& out) { _GetLabelString(out, true, false); }
  int32_t GetFormID() const { return fFormID; }
  const vkit::VString& GetFormName() const { return fFormName; }
  const vkit::VString& GetObjectName() const { return fObjectName; }

 private:
  friend class VCodeDescriptor;
  VFormObjectMethodDesc() : VCodeDescriptor(eCode_FormObjectMethod, nullptr, 0) {}
  void _GetLabelString(vkit::VString& out, bool useScriptRefName, bool decorated);

  VDBQ7TableProxy* fTable = nullptr;
  int32_t fFormID = 0;
  vkit::VString fFormName;
  vkit::VString fObjectName;
  vkit::VString fScriptRefName;
  bool fValidated = false;
  vkit::VRefPtr<VFormInfo> fRecordFormInfo;  // only for a descriptor of a live form object
};

class VTriggerMethodDesc : public VCodeDescriptor {
 public:
  // The trigger of a table of the database (code id from the database).
  VTriggerMethodDesc(VQ7Database* database, VDBQ7TableProxy* table);

  void GetLabelString(vkit::VString& out, bool decorated) override;
  void GetEditorWindowTitle(vkit::VString& out) override;
  VDBQ7TableProxy* GetAssociatedTable() const override { return fTable; }
  vkit::VError ReadFromStream(vkit::VStream& stream, int32_t param) override;
  vkit::VError WriteToStream(vkit::VStream& stream) const override;
  bool GetMethodPath(VMethodPath& path) override;
  bool DoMatch(const VCodeDescriptor& other) const override;

 private:
  friend class VCodeDescriptor;
  VTriggerMethodDesc() : VCodeDescriptor(eCode_Trigger, nullptr, 0) {}
  VDBQ7TableProxy* fTable = nullptr;
};

class VDatabaseMethodDesc : public VCodeDescriptor {
 public:
  // Database method number 1 to 16 (code id from the database).
  VDatabaseMethodDesc(VQ7Database* database, int16_t number);

  void GetLabelString(vkit::VString& out, bool /*decorated*/) override { GetDatabaseMethodName(fNumber, out); }
  void GetEditorWindowTitle(vkit::VString& out) override { GetDatabaseMethodName(fNumber, out); }
  vkit::VError ReadFromStream(vkit::VStream& stream, int32_t param) override;
  vkit::VError WriteToStream(vkit::VStream& stream) const override;
  bool GetMethodPath(VMethodPath& path) override;
  bool DoMatch(const VCodeDescriptor& other) const override;

  int16_t GetNumber() const { return fNumber; }
  // The localized name of a number; out unchanged outside 1..the list's length.
  static void GetDatabaseMethodName(int32_t number, vkit::VString& out);

 private:
  friend class VCodeDescriptor;
  VDatabaseMethodDesc() : VCodeDescriptor(eCode_DatabaseMethod, nullptr, 0) {}
  int16_t fNumber = 0;
};

class VTagParserDesc : public VCodeDescriptor {
 public:
  explicit VTagParserDesc(VQ7Database* database) : VCodeDescriptor(eCode_TagParser, database, 0) {}
  int32_t aGetIconID() const override { return 693; }
  void GetLabelString(vkit::VString& out, bool decorated) override;
  // Only the leading code type is written.
  vkit::VError WriteToStream(vkit::VStream& stream) const override;
  bool DoMatch(const VCodeDescriptor&) const override { return false; }
};

// The id by which a stream names a database: empty for the application database,
// "/dialQ7" for the built-in dialogs, a component's name for a component.
vkit::VString GetCodeDatabaseID(const VQ7Database* database);

}  // namespace q7
