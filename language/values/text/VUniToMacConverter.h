// Converts texts of one Mac script between its code page and UTF-16, one character at a
// time, with the tables of a VConverterData. Single-byte scripts map each byte to a unit;
// double-byte scripts (Japanese, Chinese, Korean) read a lead byte and a trail byte as one
// code. Conversions keep no state between calls, so a converter is shared by every thread.
#pragma once

#include "language/values/text/VConverterData.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VIntlMgr.h"

namespace q7 {

class VUniToMacConverter : public vkit::VRefCountedObject {
 public:
  // The Mac script of a dialect (0 Roman, 1 Japanese ...).
  static vkit::sLONG GetScriptFromDialect(vkit::DialectCode dialect);
  // A converter for a script; nullptr when its table file cannot be loaded. The caller
  // owns the returned reference.
  static VUniToMacConverter* CreateWithScript(vkit::sLONG script);
  // A converter over tables already loaded (retained).
  static VUniToMacConverter* CreateWithData(VConverterData* data);

  vkit::sLONG GetScript() const { return fScript; }
  bool IsDoubleByte() const { return fData->IsDoubleByte(); }
  VConverterData* GetData() const { return fData.Get(); }

  // Converts length bytes at ioInput into units at ioOutput; true when every byte was
  // converted, false when ioOutput reached outputEnd first. Both positions advance.
  bool Mac2Uni(const unsigned char*& ioInput, vkit::UniChar*& ioOutput, const vkit::UniChar* outputEnd,
               vkit::sLONG length) const;
  // The same with the ANSI (Windows) code page of the script.
  bool Ansi2Uni(const unsigned char*& ioInput, vkit::UniChar*& ioOutput, const vkit::UniChar* outputEnd,
                vkit::sLONG length) const;
  // Converts count units into bytes; false when the output ran out first (the input
  // position then rests on the first unit not converted).
  bool Uni2Mac(const vkit::UniChar*& ioInput, unsigned char*& ioOutput, const unsigned char* outputEnd,
               vkit::sLONG count) const;

  // The record handed to legacy callers: a 16-bit 1, then the addresses of the
  // Mac-to-Unicode, Unicode-to-Mac, fourth and ANSI-to-Unicode tables.
  struct OldBoxData {
    vkit::sWORD fOne;
    const unsigned char* fTables[4];
  };
  static void GetOLDBOXData(const VUniToMacConverter* converter, OldBoxData& outRecord);

 protected:
  void DoOnRefCountZero() const override { delete this; }

 private:
  using ToUniStep = void (*)(const unsigned char* table, const unsigned char*& in, const unsigned char* inEnd,
                             vkit::UniChar*& out);
  // Writes one character's bytes into a buffer of two and returns how many.
  using FromUniStep = int (*)(const unsigned char* table, vkit::UniChar unit, unsigned char* bytes);

  explicit VUniToMacConverter(VConverterData* data);
  bool _ToUni(const unsigned char* table, const unsigned char*& ioInput, vkit::UniChar*& ioOutput,
              const vkit::UniChar* outputEnd, vkit::sLONG length) const;

  vkit::sLONG fScript;
  vkit::VRefPtr<VConverterData> fData;
  ToUniStep fToUni;
  FromUniStep fFromUni;
};

}  // namespace q7
