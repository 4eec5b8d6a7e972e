// The XML text of values and back: a table of texts stored into cells of each kind and
// written out again under the encoding options.
#include <gtest/gtest.h>

#include "language/values/cell/ValueCell.h"
#include "xml/state/XMLValueText.h"

namespace q7 {
namespace {

using vkit::VString;

struct Case {
  uint8_t fKind;
  const char* fText;         // stored with SetTextParam
  const char* fExpected;     // written again with CvToText
  vkit::sLONG fDateEncoding = 1;
  vkit::sLONG fTimeEncoding = 1;
  bool fDataPrefix = false;
};

TEST(XMLValueText, TextsToValuesAndBack) {
  const Case cases[] = {
      {kCV_Boolean, "TRUE", "true"},
      {kCV_Boolean, "Vrai", "true"},
      {kCV_Boolean, "1", "true"},
      {kCV_Boolean, "false", "false"},
      {kCV_Boolean, "yes", "false"},
      {kCV_Long, "-42", "-42"},
      {kCV_Real, "1,5", "1.5"},
      {kCV_Real, "-0.25", "-0.25"},
      {kCV_Real, "12", "12"},
      // Dates: the date as written whatever the zone offset; the encodings choose the form.
      {kCV_Date, "2024-03-05T23:30:00-05:00", "2024-03-05Z", 5},
      {kCV_Date, "2024-03-05T01:00:00+09:00", "2024-03-05T00:00:00Z", 4},
      {kCV_Date, "2024-03-05", "0000-00-00T00:00:00Z", 9},
      {kCV_Date, "03/05/2024", "2024-03-05Z", 5},
      // Times: durations, clock times, the duration encodings.
      {kCV_Time, "PT1H", "PT1H", 1, 4},
      {kCV_Time, "10:30:00", "PT10H30M", 1, 4},
      {kCV_Time, "P1DT2H", "P1DT2H", 1, 2},
      {kCV_Time, "PT90S", "0000-00-00T00:00:00Z", 1, 7},
      // BLOBs: Base64 with or without the data prefix; a text that is not Base64 is kept
      // as its UTF-8 bytes and a zero byte.
      {kCV_Blob, "data:;base64,aGVsbG8=", "aGVsbG8="},
      {kCV_Blob, "aGVsbG8=", "data:;base64,aGVsbG8=", 1, 1, true},
      {kCV_Blob, "hello!", "aGVsbG8hAA=="},
      {kCV_Blob, "", ""},
      {kCV_Unicode, "a<b", "a<b"},
  };
  for (const Case& c : cases) {
    champvar cell;
    BuildEmptyCV(c.fKind, 0, cell);
    SetTextParam(VString(c.fText), cell);
    VXMLSettings settings;
    settings.fDateEncoding = c.fDateEncoding;
    settings.fTimeEncoding = c.fTimeEncoding;
    settings.fDataPrefix = c.fDataPrefix;
    VString out;
    EXPECT_TRUE(CvToText(cell, out, true, settings, false)) << c.fText;
    EXPECT_EQ(out.ToUTF8(), c.fExpected) << "kind " << int(c.fKind) << " text " << c.fText;
    effcv(cell);
  }
}

TEST(XMLValueText, BlobsAsTextAndKindsWithoutText) {
  champvar blob;
  BuildEmptyCV(kCV_Blob, 0, blob);
  SetTextParam(VString("data:;base64,Y2Fmw6k="), blob);
  VString out;
  EXPECT_TRUE(CvToText(blob, out, false, VXMLSettings(), true));
  EXPECT_EQ(out.ToUTF8(), "caf\u00e9");
  effcv(blob);
  champvar undefined;
  BuildEmptyCV(kCV_Undefined, 0, undefined);
  out = VString("kept");
  EXPECT_FALSE(CvToText(undefined, out, false, VXMLSettings(), false));
  EXPECT_EQ(out.ToUTF8(), "kept");
}

}  // namespace
}  // namespace q7
