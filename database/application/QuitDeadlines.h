// The deadlines of the quit, in ticks (sixtieths of a second) since the quit began: the
// first process is aborted once after 600 ticks (10 s) still running; after 780 ticks (13 s)
// the wait ends and processes that remain are left pending. A process that is still doing
// useful work may restart both (Restart). Pure: the caller gives the clock.
#pragma once

#include <cstdint>

namespace q7 {

class QuitDeadlines {
 public:
  static constexpr uint32_t kAbortFirstProcessTicks = 600;
  static constexpr uint32_t kGiveUpTicks = 780;

  enum class Step { Wait, AbortFirstProcess, GiveUp };

  explicit QuitDeadlines(uint32_t nowTicks) : fStart(nowTicks) {}
  void Restart(uint32_t nowTicks) { fStart = nowTicks; }

  // What the closing loop does at this tick; AbortFirstProcess is answered once.
  Step At(uint32_t nowTicks) {
    // The tick counter may wrap: the difference is taken as the Parts take it, absolute.
    const uint32_t a = nowTicks - fStart, b = fStart - nowTicks;
    const uint32_t elapsed = a < b ? a : b;
    if (elapsed > kGiveUpTicks) return Step::GiveUp;
    if (elapsed > kAbortFirstProcessTicks && !fAborted) {
      fAborted = true;
      return Step::AbortFirstProcess;
    }
    return Step::Wait;
  }

 private:
  uint32_t fStart;
  bool fAborted = false;
};

}  // namespace q7
