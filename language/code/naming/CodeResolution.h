// Turning a method path into the code descriptor of the code it names, in one database,
// for existing code or (on request) for code still to be created; and the small services
// the code commands share: tables by name and the REST scope texts of project methods.
// Nothing here raises: a path that names nothing answers kErrorPathNotFound, which the
// caller raises with the path text.
#pragma once

#include <map>

#include "language/code/naming/VCodeDescriptor.h"
#include "language/code/naming/VMethodPath.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

class VDBQ7TableProxy;

class VFormList;
class VQ7Database;

// The language errors of the code commands.
constexpr int32_t kErrorKindsNameNoCode = -9761;
constexpr int32_t kErrorUnavailableForCompiledDatabase = -9762;
constexpr int32_t kErrorComponentCannotBeModified = -9763;
constexpr int32_t kErrorCommentEditedElsewhere = -9764;
constexpr int32_t kErrorCommentsEditedElsewhere = -9765;
constexpr int32_t kErrorMethodEditedElsewhere = -9766;
constexpr int32_t kErrorLockRefused = -9767;
constexpr int32_t kErrorPathNotFound = -9768;
constexpr int32_t kErrorUnknownAttribute = -9769;
constexpr int32_t kErrorMethodInfoMissing = -9770;
constexpr int32_t kErrorCannotSaveAttributes = -9771;
constexpr int32_t kErrorNoComment = -9772;
constexpr int32_t kErrorCannotReadCode = -9774;
constexpr int32_t kErrorCannotStoreCode = -9775;
constexpr int32_t kErrorCannotCreateCode = -9776;
constexpr int32_t kErrorOtherLanguage = -9777;

enum EMethodRESTMode : int32_t {
  eRESTMode_None = 0,
  eRESTMode_Table = 1,
  eRESTMode_CurrentRecord = 2,
  eRESTMode_CurrentSelection = 3,
};

// Form documents are read through this slot: the form document layer installs it. With
// none installed no form has objects, so form object paths name nothing.
class IQ7FormObjects {
 public:
  virtual ~IQ7FormObjects() = default;
  struct Object {
    vkit::VString fName;  // empty for an unnamed object
    int32_t fMethodID = 0;
  };
  // The objects of a form, pages 0 to the last in order, sub-objects depth first; false
  // when the form cannot be read.
  virtual bool ReadObjects(const VFormInfo& form, std::vector<Object>& outObjects) = 0;
  // Gives an object of the form a method; false when the form or the object is missing.
  // The change is kept until SaveForm.
  virtual bool SetObjectMethod(const VFormInfo& form, const vkit::VString& objectName, int32_t methodID) = 0;
  virtual bool SaveForm(const VFormInfo& form) = 0;

  static IQ7FormObjects* Get();
  static void Set(IQ7FormObjects* objects);
};

class VCodeDescriptorSearchContext {
 public:
  VCodeDescriptorSearchContext(VQ7Database* database, int32_t kinds, bool formObjectMethods, bool mustExist)
      : fDatabase(database), fKinds(kinds), fFormObjectMethods(formObjectMethods), fMustExist(mustExist) {}

  VQ7Database* GetDatabase() const { return fDatabase; }
  int32_t GetKinds() const { return fKinds; }
  bool AllowsFormObjectMethods() const { return fFormObjectMethods; }
  bool MustExist() const { return fMustExist; }

  // The objects of a form, read once per context (keyed by form id); null when the form
  // cannot be read.
  const std::vector<IQ7FormObjects::Object>* GetFormObjects(const VFormInfo* form);
  // The forms whose objects were given a method through this context, to be saved.
  std::map<int32_t, vkit::VRefPtr<VFormInfo>>& ChangedForms() { return fChangedForms; }

 private:
  VQ7Database* fDatabase;
  int32_t fKinds;
  bool fFormObjectMethods;
  bool fMustExist;
  std::map<int32_t, std::vector<IQ7FormObjects::Object>> fForms;
  std::map<int32_t, vkit::VRefPtr<VFormInfo>> fChangedForms;
};

// The descriptor of the code a path names (counted: the caller releases), or null with
// *outError kErrorPathNotFound. A null database answers null and no error.
VCodeDescriptor* RetainCodeDescriptor(const VMethodPath& path, VCodeDescriptorSearchContext& context,
                                      int32_t* outError);
VCodeDescriptor* RetainFormCodeDescriptor(const VMethodPath& path, VFormList* forms,
                                          VCodeDescriptorSearchContext& context, int32_t* outError);
VCodeDescriptor* RetainFormObjectCodeDescriptor(const VMethodPath& path, VFormInfo* form,
                                                VCodeDescriptorSearchContext& context, int32_t* outError);

// The first table of the running application whose name is that name; null when none, or
// when that first table is in the trash.
VDBQ7TableProxy* FindCodeTable(const vkit::VString& name);
// The table of the running application with that number; null when none.
VDBQ7TableProxy* GetCodeTable(int16_t number);

bool RESTScopeAttributeToRESTMode(const vkit::VString& text, EMethodRESTMode& mode);
bool RESTModeToRESTScopeAttribute(int32_t mode, vkit::VString& text);

}  // namespace q7
