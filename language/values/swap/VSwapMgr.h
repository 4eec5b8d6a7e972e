// The table of numbered record descriptions read from "ByteSwap.TXT" and the walk of a
// record along one of them. Descriptions never change once loaded; the values a walk
// reads back (counts, selectors) live in the walk, not in the shared descriptions, so
// that walks on several threads do not disturb one another.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "language/values/cell/ChampVar.h"

namespace q7 {

enum ESwapCode : uint8_t {
  kSwapRien = 0, kSwapChar, kSwapWord, kSwapLong, kSwapStrVar, kSwapStrFix, kSwapTabVar, kSwapTabFix,
  kSwapDot, kSwapTitle, kSwapEndOfFile, kSwapReal, kSwapSwitch, kSwapCase, kSwapEndSwitch, kSwapEndCase,
  kSwapPadWord, kSwapPadLong,
};

constexpr int kSwapMaxMembers = 60;

// One element of a description (`TokenInv`).
struct TokenInv {
  uint8_t fCode = kSwapRien;
  std::string fName;
  sLONG fCount = 0;  // fields, bytes, repeats, structure number, case value, or member index
  std::shared_ptr<const TokenInv> fElement;  // TABVAR, TABFIX
  std::vector<TokenInv> fMembers;            // structures, SWITCH, CASE
};

class VSwapMgr {
 public:
  // The descriptions in force (none before loading).
  static std::shared_ptr<const VSwapMgr> Get();
  static void Install(std::shared_ptr<const VSwapMgr> manager);

  // Parses a description text: 0 or -1 for a bad line (outBadLine: its number from 1).
  int Load(const char* text, sLONG size, sLONG* outBadLine = nullptr);
  void RegisterToken(std::shared_ptr<const TokenInv> structure);
  std::shared_ptr<const TokenInv> FindToken(const std::string& name) const;
  const TokenInv* GetToken(sLONG number) const;
  static uint8_t AnalyseToken(const std::string& word);

  // Walks from position to the end (the record's length): the new position; past
  // reports a description that went beyond the end.
  static sLONG InvertBytes(const TokenInv& element, uint8_t* record, sLONG position, sLONG end, bool toNative,
                           bool& past);

 private:
  std::vector<std::shared_ptr<const TokenInv>> fTokens;  // number n at n - 1
};

}  // namespace q7
