#include "language/code/tokens/VQ7Tokens.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "language/code/tokens/CTokens2Text.h"
#include "language/code/tokens/PackedCodeSwap.h"
#include "language/code/tokens/TokenStrings.h"
#include "language/values/runtime/MacHandles.h"

namespace q7 {

namespace {

constexpr int kSlotSize = sizeof(FormulaHandle);
constexpr int kGrowSlots = 100;
constexpr size_t kBlockHeaderSize = 10;
constexpr int kLineRecordExtra = 18;  // L counts the header and the end token with the tokens
constexpr int kMaxPackedLines = VQ7Tokens::kMaxLines;
// A record length is a signed 16-bit word.
constexpr int kMaxPackedTokenLength = 32767 - kLineRecordExtra;

FormulaHandle* _SlotsOf(char** lines) { return lines ? reinterpret_cast<FormulaHandle*>(*lines) : nullptr; }

bool _HasMagic(const uint8_t* bytes, size_t size) {
  if (size < kBlockHeaderSize) return false;
  for (int i = 0; i < 3; ++i)
    if (LoadPacked<uint16_t>(bytes + 2 * i) != kFormulaMagic[i]) return false;
  return true;
}

sWORD _Fail(sWORD error, sWORD* outError) {
  erreure = error;
  if (outError) *outError = error;
  return error;
}

}  // namespace

VQ7Tokens* VQ7Tokens::Create() {
  char** lines = nouvhandle(kSlotSize, 0);
  if (!lines) return nullptr;
  return new (std::nothrow) VQ7Tokens(lines, 0, kFormulaVersion);
}

VQ7Tokens::~VQ7Tokens() { effcalc(fLines, fCount); }

FormulaHandle* VQ7Tokens::_Slots() const { return _SlotsOf(fLines); }

bool VQ7Tokens::AddLine(FormulaHandle formula) {
  if (!formula) return false;
  if (GetHandleSize(fLines) < (fCount + 1) * kSlotSize &&
      sethsize(fLines, (fCount + kGrowSlots) * kSlotSize, 0) != 0) {
    DisposeFormula(formula);
    return false;
  }
  _Slots()[fCount++] = formula;
  ++fEdits;
  return true;
}

bool VQ7Tokens::SetLine(sLONG line, FormulaHandle formula) {
  if (line < 1 || line > fCount || !formula) return false;
  FormulaHandle& slot = _Slots()[line - 1];
  if (slot != formula) {
    DisposeFormula(slot);
    slot = formula;
    ++fEdits;
  }
  return true;
}

bool VQ7Tokens::Pack(vkit::VMemoryBuffer<>& out, bool unicode, bool swap) const {
  out.SetEmpty();
  if (fCount > kMaxPackedLines) return false;
  // Mac Roman strings are written from converted copies; the lines stay in UTF-8.
  struct Copies {
    std::vector<FormulaHandle> fLines;
    ~Copies() {
      for (FormulaHandle& f : fLines) DisposeFormula(f);
    }
  } copies;
  const FormulaHandle* lines = _Slots();
  if (!unicode) {
    copies.fLines.reserve(size_t(fCount));
    for (sLONG i = 0; i < fCount; ++i) {
      FormulaHandle copy = DuplicateFormula(lines[i]);
      if (!copy) return false;
      copies.fLines.push_back(copy);
      ConvertUnicodeFormulaToAscii(copy);
    }
    lines = copies.fLines.data();
  }
  size_t total = kBlockHeaderSize;
  for (sLONG i = 0; i < fCount; ++i) {
    const int length = GetReadableTokenLength(lines[i]);
    if (length > kMaxPackedTokenLength) return false;
    total += size_t(length) + kLineRecordExtra + 2;
  }
  if (!out.Reserve(total)) return false;

  const sWORD version = unicode ? kPackedVersionUnicode : kPackedVersionMacRoman;
  uint8_t header[kFormulaHeaderSize];
  WriteFormulaHeader(header, 0, version);
  out.AddData(header + kFormulaMagicOffset, 8);
  const sWORD negatedCount = sWORD(-fCount);
  out.AddData(&negatedCount, 2);
  for (sLONG i = 0; i < fCount; ++i) {
    const int length = GetReadableTokenLength(lines[i]);
    const uint8_t* formula = GetFormulaBytes(lines[i]);
    const sWORD recordSize = sWORD(length + kLineRecordExtra);
    out.AddData(&recordSize, 2);
    std::memcpy(header, formula, 8);
    StorePacked(header + kFormulaLengthOffset, sWORD(length));
    out.AddData(header, kFormulaHeaderSize);
    out.AddData(formula + kFormulaHeaderSize, vkit::VSize(length));
    static constexpr uint8_t kEndMark[2] = {plusrien, 0};
    out.AddData(kEndMark, 2);
  }
  if (swap) SwapProcQ7(kSwapFromMachineOrder, out.GetDataSize(), out.GetDataPtr());
  return true;
}

VQ7Tokens* VQ7Tokens::CreateTokens(const void* data, size_t size, sWORD* outError) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (outError) *outError = 0;
  erreure = 0;
  if (!bytes || size < kBlockHeaderSize) {
    _Fail(kPackedCodeMalformed, outError);
    return nullptr;
  }
  sLONG count = LoadPacked<sWORD>(bytes + 8);
  if (count < 0) count = -count;
  if (count == 0) return nullptr;
  char** lines = nouvhandle(count * kSlotSize, 0);
  if (!lines) {
    _Fail(kPackedCodeMemoryFull, outError);
    return nullptr;
  }
  sLONG read = 0;
  sWORD error = 0;
  size_t offset = kBlockHeaderSize;
  for (; read < count; ++read) {
    if (size - offset < 2) {
      error = kPackedCodeMalformed;
      break;
    }
    const int recordSize = LoadPacked<sWORD>(bytes + offset);
    const uint8_t* record = bytes + offset + 2;
    if (recordSize <= 0 || size_t(recordSize) > size - offset - 2) {
      error = kPackedCodeMalformed;
      break;
    }
    // The record is the line's formula block: its header must describe tokens that lie
    // within it, and every token must be whole and of a stored kind.
    const int length = recordSize >= kFormulaHeaderSize ? LoadPacked<sWORD>(record + kFormulaLengthOffset) : -1;
    if (length < 0 || length > recordSize - kFormulaHeaderSize ||
        !IsWellFormedTokenArea(record + kFormulaHeaderSize, length)) {
      error = kPackedCodeMalformed;
      break;
    }
    char** line = nouvhandle(recordSize);
    if (!line) {
      error = kPackedCodeMemoryFull;
      break;
    }
    std::memcpy(*line, record, size_t(recordSize));
    _SlotsOf(lines)[read] = reinterpret_cast<FormulaHandle>(line);
    offset += 2 + size_t(recordSize);
  }
  if (error != 0) {
    effcalc(lines, read);
    _Fail(error, outError);
    return nullptr;
  }
  const bool magic = _HasMagic(bytes, size);
  const sWORD version = magic ? LoadPacked<sWORD>(bytes + 6) : 0;
  if (!(magic && version > kPackedVersionMacRoman))
    for (sLONG i = 0; i < count; ++i) ConvertAsciiFormulaToUnicode(_SlotsOf(lines)[i]);
  VQ7Tokens* tokens = new (std::nothrow) VQ7Tokens(lines, count, version);
  if (!tokens) {
    effcalc(lines, count);
    _Fail(kPackedCodeMemoryFull, outError);
  }
  return tokens;
}

void VQ7Tokens::GetText(const VDBQ7TableProxy* table, vkit::VString& ioText) const {
  tabcalchandleToText(fLines, fCount, table, fVersion, ioText);
}

bool IsCCQ7Unicode(const void* bytes, size_t size) {
  return _HasMagic(static_cast<const uint8_t*>(bytes), size) &&
         LoadPacked<sWORD>(static_cast<const uint8_t*>(bytes) + 6) > kPackedVersionMacRoman;
}

void effcalc(char**& lines, sLONG& count) {
  if (lines) {
    FormulaHandle* slots = _SlotsOf(lines);
    for (sLONG i = 0; i < count; ++i) DisposeFormula(slots[i]);
    effhandle(lines);
  }
  lines = nullptr;
  count = 0;
}

void tabcalchandleToText(char** lines, sLONG count, const VDBQ7TableProxy* table, sWORD version,
                         vkit::VString& ioText) {
  if (count < 0) count = -count;
  const FormulaHandle* slots = _SlotsOf(lines);
  for (sLONG i = 0; i < count && slots; ++i) {
    if (i > 0) ioText.AppendUniChar(u'\r');
    CTokens2Text writer(slots[i], table, false, false, version >= kPackedVersionMacRoman);
    vkit::VString text;
    writer.GetText(text);
    // A line ending with a backslash (an operator, text that is not code) would read back
    // as continued on the next line.
    if (!text.IsEmpty() && text[text.GetLength() - 1] == u'\\') text.AppendUniChar(u' ');
    ioText.AppendString(text);
  }
}

}  // namespace q7
