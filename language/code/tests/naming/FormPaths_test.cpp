// Form and form object paths over the form objects slot, with a double of the form
// document layer: resolution (one read per form and call), creation, listing and the
// errors of a form's objects.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "database/catalogues/VFormList.h"
#include "language/code/naming/MethodPathListing.h"
#include "language/code/tests/naming/CodeStoreFixture.h"

namespace q7::test {
namespace {

using vkit::VRefPtr;
using vkit::VString;

class FakeFormObjects : public IQ7FormObjects {
 public:
  bool ReadObjects(const VFormInfo& form, std::vector<Object>& out) override {
    ++fReads;
    auto found = fObjects.find(form.GetFormID());
    if (found == fObjects.end()) return false;
    out = found->second;
    return true;
  }
  bool SetObjectMethod(const VFormInfo& form, const VString& name, int32_t id) override {
    for (Object& object : fObjects[form.GetFormID()])
      if (object.fName == name) {
        object.fMethodID = id;
        return true;
      }
    return false;
  }
  bool SaveForm(const VFormInfo& form) override {
    fSaved.insert(form.GetFormID());
    return true;
  }
  std::map<int32_t, std::vector<Object>> fObjects;
  std::set<int32_t> fSaved;
  int fReads = 0;
};

class FormPaths : public CodeStore {
 protected:
  void SetUp() override {
    CodeStore::SetUp();
    std::unique_ptr<VFormList> forms = VFormList::CreateNewFormList(fDatabase.get(), fContainer.get(), nullptr);
    ASSERT_TRUE(forms);
    rform input;
    input.SetName(VString("Input"));
    ASSERT_TRUE(forms->AddFormWithLegacyInfo(1, input));
    fDatabase->SetProjectFormList(std::move(forms));
    fObjects.fObjects[1] = {{VString("bOK"), 0}, {VString(""), 0}, {VString("bCancel"), 0}};
    IQ7FormObjects::Set(&fObjects);
  }
  void TearDown() override {
    IQ7FormObjects::Set(nullptr);
    CodeStore::TearDown();
  }
  int32_t Resolve(VCodeDescriptorSearchContext& context, const char* path) {
    int32_t error = 0;
    VRefPtr<VCodeDescriptor> code = vkit::AdoptRef(RetainCodeDescriptor(VMethodPath(VString(path)), context, &error));
    return code ? code->GetCodeType() : error;
  }
  std::vector<std::string> List(ListingResult* outResult = nullptr) {
    VMethodPathSearchContext context(fDatabase.get(), ePath_ProjectForm);
    std::vector<VString> paths;
    const ListingResult result = GetAllMethodsPaths(context, paths);
    if (outResult) *outResult = result;
    std::vector<std::string> out;
    for (const VString& p : paths) out.push_back(p.ToUTF8());
    return out;
  }
  FakeFormObjects fObjects;
};

TEST_F(FormPaths, ResolutionReadsAFormOncePerCall) {
  VCodeDescriptorSearchContext toCreate(fDatabase.get(), kAllMethodPathKinds, true, false);
  EXPECT_EQ(eCode_FormObjectMethod, Resolve(toCreate, "[projectForm]/Input/bOK"));
  EXPECT_EQ(eCode_FormObjectMethod, Resolve(toCreate, "[projectForm]/input/BCANCEL"));
  EXPECT_EQ(kErrorPathNotFound, Resolve(toCreate, "[projectForm]/Input/bNone"));
  EXPECT_EQ(eCode_FormMethod, Resolve(toCreate, "[projectForm]/Input/{formMethod}"));
  EXPECT_EQ(1, fObjects.fReads);
  VCodeDescriptorSearchContext existing(fDatabase.get(), kAllMethodPathKinds, true, true);
  EXPECT_EQ(kErrorPathNotFound, Resolve(existing, "[projectForm]/Input/bOK"));  // no method yet
  EXPECT_EQ(kErrorPathNotFound, Resolve(existing, "[projectForm]/Input/{formMethod}"));
  VCodeDescriptorSearchContext noObjects(fDatabase.get(), kAllMethodPathKinds, false, false);
  EXPECT_EQ(kErrorPathNotFound, Resolve(noObjects, "[projectForm]/Input/bOK"));
  EXPECT_EQ(kErrorPathNotFound, Resolve(toCreate, "[projectForm]/Missing/bOK"));
}

TEST_F(FormPaths, CreatedCodeIsFoundAndListed) {
  EXPECT_TRUE(List().empty());
  ASSERT_EQ(0, Set("[projectForm]/Input/bOK", VString("$a:=1")));
  EXPECT_NE(0, fObjects.fObjects[1][0].fMethodID);
  ASSERT_EQ(0, Set("[projectForm]/Input/{formMethod}", VString("$b:=2")));
  EXPECT_NE(0, fDatabase->RetainFormInfo(0, VString("Input"))->GetMethodID());
  std::string text = Get("[projectForm]/Input/bOK").ToUTF8();
  EXPECT_EQ("\r$a:=1", text.substr(text.find('\r')));
  EXPECT_EQ((std::vector<std::string>{"[projectForm]/Input/{formMethod}", "[projectForm]/Input/bOK"}), List());
  // Stored again: the same object, no second creation.
  const int32_t id = fObjects.fObjects[1][0].fMethodID;
  ASSERT_EQ(0, Set("[projectForm]/Input/bOK", VString("$a:=3")));
  EXPECT_EQ(id, fObjects.fObjects[1][0].fMethodID);
}

TEST_F(FormPaths, ObjectsThatStopTheListing) {
  ListingResult result;
  fObjects.fObjects[1] = {{VString("b1"), 0}, {VString("x"), 0}, {VString("B1"), 0}};
  EXPECT_TRUE(List(&result).empty());
  EXPECT_EQ(kErrorDuplicateObjectName, result.fError);
  EXPECT_EQ("[projectForm]/Input/B1", result.fParameter.ToUTF8());
  fObjects.fObjects[1] = {{VString(""), 0}, {VString("b1"), 7}, {VString(""), 8}};
  EXPECT_EQ((std::vector<std::string>{"[projectForm]/Input/b1"}), List(&result));  // listed before the stop stay
  EXPECT_EQ(kErrorUnnamedObjectWithMethod, result.fError);
  EXPECT_EQ("Input", result.fParameter.ToUTF8());
  // A form that cannot be read gives its form method alone.
  fObjects.fObjects.clear();
  EXPECT_TRUE(List(&result).empty());
  EXPECT_EQ(0, result.fError);
}

}  // namespace
}  // namespace q7::test
