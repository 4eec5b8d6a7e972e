#include "language/engine/catalogue/VListSyntaxAnalyser.h"

#include <cstring>

#include "language/values/text/LegacyScript.h"
#include "language/values/text/LegacyText.h"

namespace q7 {

namespace {

constexpr bool IsBlank(uint8_t c) { return c < 33; }

}  // namespace

VListSyntaxAnalyser::VListSyntaxAnalyser(const vkit::VString& prototype) {
  fText[0] = 0;
  if (GetDefaultUniToMacConverter()) {
    VStringToMacPString(prototype, fText, 256);
  } else {
    int n = 0;
    for (vkit::VIndex i = 0; i < prototype.GetLength() && n < 255; ++i) {
      const vkit::UniChar c = prototype[i];
      fText[++n] = c < 0x80 ? uint8_t(c) : uint8_t('?');
    }
    fText[0] = uint8_t(n);
  }
  _CutComment();
}

VListSyntaxAnalyser::VListSyntaxAnalyser(const uint8_t* pascal) {
  fText[0] = 0;
  if (pascal) std::memcpy(fText, pascal, size_t(pascal[0]) + 1);
  _CutComment();
}

void VListSyntaxAnalyser::_CutComment() {
  for (int i = 1; i < fText[0]; ++i) {
    if (fText[i] == '/' && fText[i + 1] == '/') {
      fText[0] = uint8_t(i - 1);
      return;
    }
  }
}

uint8_t VListSyntaxAnalyser::peekchar() {
  while (fPos <= fText[0] && IsBlank(fText[fPos])) ++fPos;
  return fPos <= fText[0] ? fText[fPos] : 0;
}

uint8_t VListSyntaxAnalyser::nextchar() {
  const uint8_t c = peekchar();
  if (c != 0) ++fPos;
  return c;
}

bool VListSyntaxAnalyser::readint(uint64_t* out) {
  uint8_t c = peekchar();
  if (c < '0' || c > '9') return false;
  uint64_t value = 0;
  while (fPos <= fText[0] && fText[fPos] >= '0' && fText[fPos] <= '9') {
    if (value < 0xFFFFFFFFull) value = value * 10 + uint64_t(fText[fPos] - '0');
    ++fPos;
  }
  if (out) *out = value;
  return true;
}

bool VListSyntaxAnalyser::ExtractCommandName(int* outStart, int* outLength) const {
  const int length = fText[0];
  *outStart = 1;
  *outLength = 0;
  if (length == 0) return false;
  int colon = Find(':', 1);
  if (colon == 0) colon = length + 1;
  int start = 1;
  for (int i = 1; i + 2 < colon; ++i) {
    if (fText[i] == '<' && fText[i + 1] == '=' && fText[i + 2] == '=') {
      start = i + 3;
      break;
    }
  }
  while (start < colon && IsBlank(fText[start])) ++start;
  int end = colon - 1;
  while (end >= start && IsBlank(fText[end])) --end;
  *outStart = start;
  *outLength = end >= start && fText[start] != '@' ? end - start + 1 : 0;
  return true;
}

bool VListSyntaxAnalyser::ExtractCommandName(vkit::VString& outName) const {
  outName.Clear();
  int start = 0, length = 0;
  if (!ExtractCommandName(&start, &length)) return false;
  if (length == 0) return true;
  if (!GetDefaultUniToMacConverter() || !MacStringToVString(fText + start, length, outName)) {
    outName.Clear();
    for (int i = 0; i < length; ++i) {
      const uint8_t c = fText[start + i];
      outName.AppendUniChar(c < 0x80 ? vkit::UniChar(c) : vkit::UniChar(u'?'));
    }
  }
  return true;
}

void VListSyntaxAnalyser::SetPos(int pos) {
  fPos = pos < 1 ? 1 : (pos > fText[0] + 1 ? fText[0] + 1 : pos);
}

int VListSyntaxAnalyser::Find(uint8_t c, int from) const {
  for (int i = from < 1 ? 1 : from; i <= fText[0]; ++i)
    if (fText[i] == c) return i;
  return 0;
}

int VListSyntaxAnalyser::FindLast(uint8_t c) const {
  for (int i = fText[0]; i >= 1; --i)
    if (fText[i] == c) return i;
  return 0;
}

void VListSyntaxAnalyser::CutAt(int pos) {
  if (pos >= 1 && pos <= fText[0]) fText[0] = uint8_t(pos - 1);
  if (fPos > fText[0] + 1) fPos = fText[0] + 1;
}

}  // namespace q7
