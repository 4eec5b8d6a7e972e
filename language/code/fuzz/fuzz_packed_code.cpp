// Feeds arbitrary bytes to the packed method code reader: it must refuse or read, never
// crash, read past the end or loop. What it reads must write back as text, pack in both
// encodings, read back from its own packed form, and survive a byte-order round trip.
#include <cstring>
#include <string>

#include "language/code/tokens/CTokens2Text.h"
#include "language/code/tokens/FormulaFrom55.h"
#include "language/code/tokens/PackedCodeSwap.h"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "language/values/text/VConverterData.h"
#include "platform/bedrock/errors/VErrorContext.h"

using namespace q7;

namespace {

void _Check(bool condition) {
  if (!condition) __builtin_trap();
}

void _ReadBack(const vkit::VMemoryBuffer<>& packed, sLONG expectedLines) {
  sWORD error = 0;
  VQ7Tokens* again = VQ7Tokens::CreateTokens(packed.GetDataPtr(), packed.GetDataSize(), &error);
  _Check(error == 0 && (again != nullptr) == (expectedLines > 0));
  if (again) {
    _Check(again->GetCount() == expectedLines);
    again->Release();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool sTables = [] {
    std::string dir = Q7_LANGUAGE_SUPPORT_DIR;
    VConverterData::SetResourcesFolder(dir.substr(0, dir.rfind('/')));
    return true;
  }();
  (void)sTables;
  vkit::StErrorContextInstaller errors(false, true);

  sWORD error = 0;
  VQ7Tokens* code = VQ7Tokens::CreateTokens(data, size, &error);
  if (!code) return 0;
  for (sLONG line = 1; line <= code->GetCount(); ++line) {
    FormulaHandle formula = code->GetLine(line);
    for (VQ7TokenIterator it(formula); it.IsValid(); ++it) {
    }
    for (bool qualified : {false, true}) {
      CTokens2Text writer(formula, nullptr, false, qualified, true);
      vkit::VString text;
      writer.GetText(text);
    }
    FormulaHandle converted = ConvertFormulaFrom55(formula);
    DisposeFormula(converted);
  }
  vkit::VMemoryBuffer<> packed;
  _Check(code->Pack(packed, true, false));
  _ReadBack(packed, code->GetCount());

  // Byte order there and back gives the same bytes.
  vkit::VMemoryBuffer<> swapped;
  _Check(code->Pack(swapped, true, true));
  _Check(SwapProcQ7(kSwapToMachineOrder, swapped.GetDataSize(), swapped.GetDataPtr()));
  _Check(swapped.GetDataSize() == packed.GetDataSize() &&
         std::memcmp(swapped.GetDataPtr(), packed.GetDataPtr(), packed.GetDataSize()) == 0);

  vkit::VMemoryBuffer<> macRoman;
  _Check(code->Pack(macRoman, false, false));
  _ReadBack(macRoman, code->GetCount());
  code->Release();
  return 0;
}
