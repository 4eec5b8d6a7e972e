// The entry-attribute record of a form object (`saisieatt`), held in a relocatable
// block. The unnamed fields belong to the form layers that read them.
#pragma once

#include <cstdint>

#include "platform/bedrock/kernel/IRefCountable.h"

namespace q7 {

struct saisieatt {
  int16_t fChoiceListID;      // -1: none
  uint8_t fChoiceListSet;
  uint8_t fByte1;
  int16_t fRequiredListID;    // -1: none
  uint8_t fByte2;
  uint8_t fVScrollMode;       // 0 hidden, 1 visible, 2 automatic
  int16_t fExcludedListID;    // -1: none
  uint8_t fMinKind;           // 5: no minimum
  uint8_t fMinValue[11];
  uint8_t fMaxKind;           // 5: no maximum
  uint8_t fMaxValue[11];
  uint8_t fEnterable;
  uint8_t fByte3;
  uint8_t fHScrollMode;
  uint8_t fByte4;
  int32_t fLong;
  int16_t fWord;
  // Owned references, released when the record is freed.
  const vkit::IRefCountable* fRefs[3];
};

// A new record with the default values, or null when the block cannot be allocated.
saisieatt** newsatt();
// A new block holding a byte copy of the record (null in, null out). The copy holds its
// own references to the three objects.
saisieatt** newsatt(saisieatt** source);
// Releases the three references, frees the block and clears the caller's variable.
void delsatt(saisieatt*** record);
// Frees the record through delsatt when it holds nothing but defaults.
void delchecksatt(saisieatt*** record, bool flag);

}  // namespace q7
