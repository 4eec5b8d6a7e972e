#include <gtest/gtest.h>

#include <vector>

#include "language/code/commands/DataSourceCommands.h"
#include "language/code/commands/IQ7DataSources.h"
#include "language/values/cell/DataSourceError.h"
#include "language/values/cell/ValueCell.h"

using namespace q7;

namespace {

// A data source on one long value; errors to answer with.
class LongSource : public IQ7DataSource {
 public:
  uint8_t GetValueKind() const override { return kCV_Long; }
  int GetValue(champvar& out) override {
    if (fError) return fError;
    BuildEmptyCV(kCV_Long, 0, out);
    out.SetLong(fValue);
    return 0;
  }
  int SetValue(const champvar& value, unsigned flags) override {
    fFlags = flags;
    if (fError) return fError;
    if (value.GetKind() != kCV_Long) return kDS_WrongKind;
    fValue = value.GetLong();
    ++fStamp;
    return 0;
  }
  sLONG GetStamp() const override { return fStamp; }

  sLONG fValue = 0;
  sLONG fStamp = 1;
  int fError = 0;
  unsigned fFlags = 0;
};

// Gives the source for the formula "v", none for anything else; records reports.
class FakeLayer : public IQ7DataSources {
 public:
  IQ7DataSource* CreateDataSourceFromFormula(VDBLanguageContext*, const vkit::VString& formula) override {
    if (formula.Std() != u"v") return nullptr;
    fSource.Retain();
    return &fSource;
  }
  bool ReportDataSourceError(VDBLanguageContext*, int error, uint8_t kind, bool writing) override {
    fReports.push_back({error, kind, writing});
    return error == 0;
  }
  struct Report {
    int error;
    uint8_t kind;
    bool writing;
    bool operator==(const Report&) const = default;
  };
  LongSource fSource;
  std::vector<Report> fReports;
};

class DataSourceCommands : public ::testing::Test {
 protected:
  void SetUp() override { SetDataSources(&fLayer); }
  void TearDown() override {
    SetDataSources(nullptr);
    // Every reference a command took was given back.
    EXPECT_EQ(fLayer.fSource.GetRefCount(), 1);
  }
  static champvar Long(sLONG n) {
    champvar cv;
    BuildEmptyCV(kCV_Long, 0, cv);
    cv.SetLong(n);
    return cv;
  }
  FakeLayer fLayer;
  const vkit::VString fFormula{"v"};
};

TEST_F(DataSourceCommands, SetGetAndStampGoThroughTheFormulasSource) {
  do_DataSourceSetValue(nullptr, fFormula, Long(42));
  EXPECT_EQ(fLayer.fSource.fValue, 42);
  EXPECT_EQ(fLayer.fSource.fFlags, kDataSourceCommandSetFlags);

  champvar result;
  do_DataSourceGetValue(nullptr, fFormula, result);
  ASSERT_EQ(result.GetKind(), kCV_Long);
  EXPECT_EQ(result.GetLong(), 42);
  EXPECT_EQ(do_DataSourceGetStamp(nullptr, fFormula), 2);
  EXPECT_TRUE(fLayer.fReports.empty());
}

TEST_F(DataSourceCommands, FailuresBecomeLanguageErrorsOfTheSourcesKind) {
  champvar text;
  BuildEmptyCV(kCV_Boolean, 0, text);
  do_DataSourceSetValue(nullptr, fFormula, text);
  fLayer.fSource.fError = kDS_MemoryFull;
  champvar result = Long(5);
  do_DataSourceGetValue(nullptr, fFormula, result);
  EXPECT_EQ(result.GetKind(), kCV_Undefined);
  using R = FakeLayer::Report;
  EXPECT_EQ(fLayer.fReports, (std::vector<R>{{kDS_WrongKind, kCV_Long, true}, {kDS_MemoryFull, kCV_Long, false}}));
}

TEST_F(DataSourceCommands, FormulasWithoutSourceDoNothing) {
  champvar result = Long(5);
  for (IQ7DataSources* layer : {static_cast<IQ7DataSources*>(&fLayer), static_cast<IQ7DataSources*>(nullptr)}) {
    SetDataSources(layer);
    const vkit::VString formula(layer ? "[T]f" : "v");
    do_DataSourceSetValue(nullptr, formula, Long(1));
    do_DataSourceGetValue(nullptr, formula, result);
    EXPECT_EQ(result.GetKind(), kCV_Undefined);
    EXPECT_EQ(do_DataSourceGetStamp(nullptr, formula), 0);
  }
  EXPECT_EQ(fLayer.fSource.fValue, 0);
  EXPECT_TRUE(fLayer.fReports.empty());
}

}  // namespace
