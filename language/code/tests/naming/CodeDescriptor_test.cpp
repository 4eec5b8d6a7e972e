// Code descriptors: streams in both byte orders, equality, labels and paths; and the
// resolution of paths to descriptors.
#include <gtest/gtest.h>

#include "language/code/tests/naming/CodeStoreFixture.h"
#include "platform/bedrock/streams/VPtrStream.h"

namespace q7::test {
namespace {

using vkit::VRefPtr;
using vkit::VString;

std::vector<uint8_t> Written(const VCodeDescriptor& desc, bool swap) {
  vkit::VPtrStream stream;
  stream.SetNeedSwap(swap);
  stream.OpenWriting();
  EXPECT_EQ(vkit::VE_OK, VCodeDescriptor::WriteCodeDescToStream(stream, desc));
  stream.CloseWriting();
  return stream.StealData();
}

vkit::VError Read(const std::vector<uint8_t>& bytes, bool swap, VRefPtr<VCodeDescriptor>& out) {
  vkit::VPtrStream stream(bytes.data(), bytes.size());
  stream.SetNeedSwap(swap);
  stream.OpenReading();
  VCodeDescriptor* desc = nullptr;
  const vkit::VError err = VCodeDescriptor::ReadCodeDescFromStream(stream, 0, desc);
  out = vkit::AdoptRef(desc);
  return err;
}

TEST_F(CodeStore, DescriptorsReadBackFromStreams) {
  ASSERT_EQ(0, Set("Calc", VString("$a:=1")));
  const int32_t calc = fDatabase->GetMethodIDFromName(VString("Calc"));
  VRefPtr<VCodeDescriptor> descs[] = {
      vkit::AdoptRef<VCodeDescriptor>(new VProjectMethodDesc(fDatabase.get(), calc)),
      vkit::AdoptRef<VCodeDescriptor>(new VDatabaseMethodDesc(fDatabase.get(), 3)),
      vkit::AdoptRef<VCodeDescriptor>(new VTriggerMethodDesc(fDatabase.get(), nullptr)),
      vkit::AdoptRef<VCodeDescriptor>(new VFormMethodDesc(fDatabase.get(), nullptr, 41, 7, VString("Input"))),
      vkit::AdoptRef<VCodeDescriptor>(
          new VFormObjectMethodDesc(fDatabase.get(), nullptr, 7, 42, VString("Input"), VString("bOK"), VString("v"))),
  };
  for (bool swap : {false, true}) {
    for (const auto& desc : descs) {
      SCOPED_TRACE(testing::Message() << "type " << desc->GetCodeType() << (swap ? " swapped" : ""));
      const std::vector<uint8_t> bytes = Written(*desc, swap);
      VRefPtr<VCodeDescriptor> back;
      ASSERT_EQ(vkit::VE_OK, Read(bytes, swap, back));
      ASSERT_TRUE(back);
      EXPECT_EQ(desc->GetCodeType(), back->GetCodeType());
      EXPECT_EQ(desc->GetCodeID(), back->GetCodeID());
      EXPECT_EQ(fDatabase.get(), back->GetDatabase());
      // Every shorter record fails cleanly and gives nothing.
      for (size_t cut = 0; cut < bytes.size(); ++cut) {
        VRefPtr<VCodeDescriptor> partial;
        const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + ptrdiff_t(cut));
        EXPECT_NE(vkit::VE_OK, Read(head, swap, partial)) << cut;
        EXPECT_FALSE(partial) << cut;
      }
    }
    // The project method reads back without its name; validation brings it back.
    VRefPtr<VCodeDescriptor> back;
    ASSERT_EQ(vkit::VE_OK, Read(Written(*descs[0], swap), swap, back));
    EXPECT_TRUE(back->IsEqual(*descs[0]));
    VString name;
    EXPECT_TRUE(static_cast<VProjectMethodDesc*>(back.Get())->GetMethodName(name));
    EXPECT_EQ("Calc", name.ToUTF8());
    EXPECT_TRUE(back->DoMatch(*descs[0]));
    EXPECT_FALSE(back->DoMatch(*descs[1]));  // another class never matches
    // The form object keeps its object name; the form name waits for validation.
    ASSERT_EQ(vkit::VE_OK, Read(Written(*descs[4], swap), swap, back));
    EXPECT_EQ("bOK", static_cast<VFormObjectMethodDesc*>(back.Get())->GetObjectName().ToUTF8());
    EXPECT_EQ("", static_cast<VFormObjectMethodDesc*>(back.Get())->GetFormName().ToUTF8());
  }
  // A record whose two type fields disagree is refused.
  std::vector<uint8_t> mixed = Written(*descs[1], false);
  mixed[6] = eCode_Trigger;
  VRefPtr<VCodeDescriptor> refused;
  EXPECT_EQ(vkit::VE_STREAM_BAD_DATA, Read(mixed, false, refused));
  EXPECT_FALSE(refused);
  // Template-tag code writes its type alone and reads back as nothing, without error.
  VRefPtr<VTagParserDesc> tags = vkit::AdoptRef(new VTagParserDesc(fDatabase.get()));
  const std::vector<uint8_t> bytes = Written(*tags, false);
  EXPECT_EQ(2u, bytes.size());
  VRefPtr<VCodeDescriptor> back;
  EXPECT_EQ(vkit::VE_OK, Read(bytes, false, back));
  EXPECT_FALSE(back);
}

TEST_F(CodeStore, DescriptorsOfAnotherDatabase) {
  // A component's id names no open database: read without error, not valid.
  VQ7StructureDatabase component(EDatabaseKind::Component, VString("Lib.Q7B"), nullptr, nullptr);
  VRefPtr<VProjectMethodDesc> desc = vkit::AdoptRef(new VProjectMethodDesc(&component, 5));
  VRefPtr<VCodeDescriptor> back;
  ASSERT_EQ(vkit::VE_OK, Read(Written(*desc, false), false, back));
  EXPECT_EQ(nullptr, back->GetDatabase());
  EXPECT_FALSE(back->Validate());
  EXPECT_FALSE(back->IsEditionAllowed());
  VRefPtr<VProjectMethodDesc> here = vkit::AdoptRef(new VProjectMethodDesc(fDatabase.get(), 5));
  EXPECT_FALSE(here->IsEqual(*desc));
  // Code still to be created: equal whatever the names.
  VRefPtr<VProjectMethodDesc> a = vkit::AdoptRef(new VProjectMethodDesc(fDatabase.get(), VString("A"), 0));
  VRefPtr<VProjectMethodDesc> b = vkit::AdoptRef(new VProjectMethodDesc(fDatabase.get(), VString("B"), 0));
  EXPECT_TRUE(a->IsEqual(*b));
  EXPECT_FALSE(a->DoMatch(*b));
}

TEST_F(CodeStore, LabelsAndPaths) {
  ASSERT_EQ(0, Set("Compiler_Vars", VString("$a:=1")));
  const int32_t id = fDatabase->GetMethodIDFromName(VString("Compiler_Vars"));
  VRefPtr<VProjectMethodDesc> byID = vkit::AdoptRef(new VProjectMethodDesc(fDatabase.get(), id));
  VString label;
  byID->GetLabelString(label, true);
  EXPECT_EQ("Compiler_Vars", label.ToUTF8());
  EXPECT_TRUE(byID->IsCompilerMethod());
  VMethodPath path;
  ASSERT_TRUE(byID->GetMethodPath(path));
  EXPECT_EQ("Compiler_Vars", path.GetPath().ToUTF8());

  VRefPtr<VDatabaseMethodDesc> startup = vkit::AdoptRef(new VDatabaseMethodDesc(fDatabase.get(), 1));
  ASSERT_TRUE(startup->GetMethodPath(path));
  EXPECT_EQ("[databaseMethod]/onStartup", path.GetPath().ToUTF8());
  VRefPtr<VDatabaseMethodDesc> none = vkit::AdoptRef(new VDatabaseMethodDesc(fDatabase.get(), 17));
  EXPECT_FALSE(none->GetMethodPath(path));
  for (int32_t number : {0, -1, 17}) {
    VString kept("kept");
    VDatabaseMethodDesc::GetDatabaseMethodName(number, kept);
    EXPECT_EQ("kept", kept.ToUTF8()) << number;
  }
  VRefPtr<VTriggerMethodDesc> trigger = vkit::AdoptRef(new VTriggerMethodDesc(fDatabase.get(), nullptr));
  ASSERT_TRUE(trigger->GetMethodPath(path));
  EXPECT_EQ("[trigger]/", path.GetPath().ToUTF8());
}

TEST_F(CodeStore, Resolution) {
  ASSERT_EQ(0, Set("Known", VString("$a:=1")));
  struct Case {
    const char* path;
    bool mustExist;
    int32_t kinds;
    int32_t error;
    int32_t type;  // 0: no descriptor
  } cases[] = {
      {"Known", true, 31, 0, eCode_ProjectMethod},
      {"Unknown", true, 31, kErrorPathNotFound, 0},
      {"Unknown", false, 31, 0, eCode_ProjectMethod},
      {"Known", true, 2, kErrorPathNotFound, 0},  // not in the kinds asked
      {"[databaseMethod]/none", false, 31, kErrorPathNotFound, 0},
      {"[databaseMethod]/onExit", true, 31, kErrorPathNotFound, 0},
      {"[databaseMethod]/onExit", false, 31, 0, eCode_DatabaseMethod},
      {"[trigger]/NoTable", false, 31, kErrorPathNotFound, 0},
      {"[projectForm]/NoForm/{formMethod}", false, 31, kErrorPathNotFound, 0},
      {"[tableForm]/T/F/o", false, 31, kErrorPathNotFound, 0},
      {"", false, 31, kErrorPathNotFound, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    VCodeDescriptorSearchContext context(fDatabase.get(), c.kinds, true, c.mustExist);
    int32_t error = 1;
    VRefPtr<VCodeDescriptor> desc = vkit::AdoptRef(RetainCodeDescriptor(VMethodPath(VString(c.path)), context, &error));
    EXPECT_EQ(c.error, error);
    EXPECT_EQ(c.type, desc ? desc->GetCodeType() : 0);
  }
  // A context without database resolves nothing and raises nothing.
  VCodeDescriptorSearchContext none(nullptr, 31, true, false);
  int32_t error = 1;
  EXPECT_FALSE(RetainCodeDescriptor(VMethodPath(VString("Known")), none, &error));
  EXPECT_EQ(0, error);

  EMethodRESTMode mode = eRESTMode_Table;
  EXPECT_FALSE(RESTScopeAttributeToRESTMode(VString("everything"), mode));
  EXPECT_EQ(eRESTMode_Table, mode);
  EXPECT_TRUE(RESTScopeAttributeToRESTMode(VString("CURRENTSELECTION"), mode));
  EXPECT_EQ(eRESTMode_CurrentSelection, mode);
  VString text("kept");
  EXPECT_FALSE(RESTModeToRESTScopeAttribute(4, text));
  EXPECT_EQ("kept", text.ToUTF8());
}

}  // namespace
}  // namespace q7::test
