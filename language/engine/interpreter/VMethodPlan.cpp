#include "language/engine/interpreter/VMethodPlan.h"

#include <unordered_map>

#include "language/engine/interpreter/TinyMethod.h"

namespace q7 {

namespace {

enum { kScanIfFalse, kScanElse, kScanWhile, kScanBranch, kScanFor };

// Plans are bounded: a thread that runs very many methods starts afresh.
constexpr size_t kMaxPlans = 4096;

}  // namespace

VMethodPlan::VMethodPlan(VQ7Tokens* code) : fCode(code) {
  const sLONG n = code ? code->GetCount() : 0;
  fKinds.resize(size_t(n));
  for (sLONG i = 1; i <= n; ++i) {
    const champoper* t = nullptr;
    short pos = 0;
    get2champ(code->GetLine(i), &t, &pos);
    fKinds[size_t(i - 1)] = t->GetKind();
  }
  for (auto* v : {&fIfFalse, &fElse, &fWhile, &fBranch, &fFor}) v->assign(size_t(n), -1);
  fCase.resize(size_t(n));
  fDirect.assign(size_t(n), -1);
  fTargets.assign(size_t(n), VAssignTarget());
  fDecoded.resize(size_t(n));
  fFast.resize(size_t(n));
}

sLONG VMethodPlan::_Scan(sLONG line, int mode) {
  const sLONG n = GetCount();
  int level = 0;
  for (sLONG l = line + 1; l <= n; ++l) {
    const uint8_t k = GetKind(l);
    switch (mode) {
      case kScanIfFalse:
        if (k == si || k == caseof) ++level;
        else if (k == sinon && level == 0) return l + 1;
        else if (k == finsi) { if (level == 0) return l + 1; --level; }
        else if (k == endcase && level > 0) --level;
        break;
      case kScanElse:
        if (k == si || k == caseof) ++level;
        else if (k == finsi || k == endcase) { if (level == 0) return l + 1; --level; }
        break;
      case kScanWhile:
        if (k == tantque) ++level;
        else if (k == fintant) { if (level == 0) return l + 1; --level; }
        break;
      case kScanBranch:
        if (k == caseof) ++level;
        else if (k == endcase) { if (level == 0) return l + 1; --level; }
        break;
      case kScanFor:
        if (k == pour) ++level;
        else if (k == finpour) { if (level == 0) return l; --level; }
        break;
    }
  }
  return 0;
}

sLONG VMethodPlan::AfterIfFalse(sLONG line) {
  sLONG& m = _Memo(fIfFalse, line);
  if (m < 0) m = _Scan(line, kScanIfFalse);
  return m;
}
sLONG VMethodPlan::AfterElse(sLONG line) {
  sLONG& m = _Memo(fElse, line);
  if (m < 0) m = _Scan(line, kScanElse);
  return m;
}
sLONG VMethodPlan::AfterEndWhile(sLONG line) {
  sLONG& m = _Memo(fWhile, line);
  if (m < 0) m = _Scan(line, kScanWhile);
  return m;
}
sLONG VMethodPlan::AfterBranch(sLONG line) {
  sLONG& m = _Memo(fBranch, line);
  if (m < 0) m = _Scan(line, kScanBranch);
  return m;
}
sLONG VMethodPlan::EndForOf(sLONG line) {
  sLONG& m = _Memo(fFor, line);
  if (m < 0) m = _Scan(line, kScanFor);
  return m;
}

const std::vector<sLONG>& VMethodPlan::CaseStops(sLONG line) {
  std::vector<sLONG>& stops = fCase[size_t(line - 1)];
  if (!stops.empty()) return stops;
  const sLONG n = GetCount();
  int level = 0;
  for (sLONG l = line + 1; l <= n; ++l) {
    const uint8_t k = GetKind(l);
    if (k == si || k == caseof) ++level;
    else if (k == sinon && level == 0) { stops.push_back(l); break; }
    else if (k == finsi && level > 0) --level;
    else if (k == deuxpoint && level == 0) stops.push_back(l);
    else if (k == endcase) {
      if (level == 0) { stops.push_back(l); break; }
      --level;
    }
  }
  if (stops.empty() || (GetKind(stops.back()) != endcase && GetKind(stops.back()) != sinon))
    stops.push_back(0);  // no end: the scan runs off the method
  return stops;
}

sLONG VMethodPlan::NextStep(sLONG line) {
  const sLONG n = GetCount();
  while (line >= 1 && line <= n) {
    switch (GetKind(line)) {
      case plusrien: case comment: case finsi: case endcase:
        ++line;
        break;
      case sinon:
        line = AfterElse(line);  // further down, or 0
        break;
      case deuxpoint:
        line = AfterBranch(line);  // the same
        break;
      default:
        return line;
    }
  }
  return 0;
}

void VMethodPlan::_MakeSteps(bool unicode, bool walkerOnly) {
  ++tGeneration;  // the steps kept by callers go
  fProgramMade = true;
  fProgramUnicode = unicode;
  fProgramWalker = walkerOnly;
  fProgramEdits = fCode->GetEdits();
  const sLONG n = GetCount();
  std::vector<VStep> steps(static_cast<size_t>(n));
  for (sLONG l = 1; l <= n; ++l) {
    VStep& s = steps[size_t(l - 1)];
    s.fFormula = fCode->GetLine(l);
    s.fNext = NextStep(l + 1);
    // A line's compiled form, as a condition or a statement, when it serves the run.
    auto compiled = [&](bool statement) -> VFastLine* {
      VFastLine* fast = walkerOnly ? nullptr : Fast(l, s.fFormula, statement);
      return fast && fast->fUsesText && !unicode ? nullptr : fast;
    };
    auto after = [&](sLONG line) { return line == 0 ? 0 : NextStep(line); };
    switch (GetKind(l)) {
      case plusrien: case comment: case finsi: case endcase: case sinon: case deuxpoint:
        s.fKind = VStep::kNothing;
        s.fNext = NextStep(l);
        break;
      case si: {
        VFastLine* fast = compiled(false);
        s.fKind = VStep::ConditionKind(fast);
        if (s.fKind == VStep::kIfSimple) s.fFast = fast;
        s.fJump = after(AfterIfFalse(l));
        break;
      }
      case tantque:
        s.fKind = VStep::kWhile;
        s.fJump = after(AfterEndWhile(l));
        break;
      case fintant: s.fKind = VStep::kEndWhile; break;
      case repeter: s.fKind = VStep::kRepeat; break;
      case jusqua: s.fKind = VStep::kUntil; break;
      case pour:
        s.fKind = VStep::kFor;
        s.fJump = EndForOf(l);
        break;
      case finpour: s.fKind = VStep::kEndFor; break;
      case caseof: s.fKind = VStep::kCaseOf; break;
      default: {
        VFastLine* fast = compiled(true);
        s.fKind = VStep::StatementKind(fast);
        s.fFast = fast;
        break;
      }
    }
  }
  fTiny = n > 0;
  fTinyParams = 0;
  for (const VStep& s : steps) {
    if (s.fKind != VStep::kNothing && !(fTiny = IsTinyStep(s, fTinyParams))) break;
  }
  fProgram = std::move(steps);
  fProgramFirst = NextStep(1);
}

void VMethodPlan::_Delete() {
  ++tGeneration;
  delete this;
}

VMethodPlan* VMethodPlan::_Find(VQ7Tokens* code) {
  thread_local std::unordered_map<const VQ7Tokens*, vkit::VRefPtr<VMethodPlan>> sPlans;
  auto it = sPlans.find(code);
  if (it != sPlans.end() && it->second->GetCount() == code->GetCount()) return tLast = it->second.Get();
  if (sPlans.size() >= kMaxPlans) sPlans.clear();  // runs still going keep their plans
  vkit::VRefPtr<VMethodPlan> plan(new VMethodPlan(code));
  sPlans[code] = plan;
  return tLast = plan.Get();
}

}  // namespace q7
