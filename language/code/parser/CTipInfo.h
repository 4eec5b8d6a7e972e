// Code tips offered while a word is typed in the method editor: each tip has the text
// shown, the text inserted, and the editor style of its family (1 field, 2 table,
// 4 project method, 5 command, 6 keyword, 7 plug-in command, 13 constant). Tips and tip
// arrays are reference counted; an array holds one reference on each of its tips.
#pragma once

#include <vector>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

enum TipStyle : vkit::sWORD {
  kTipField = 1,
  kTipTable = 2,
  kTipMethod = 4,
  kTipCommand = 5,
  kTipKeyword = 6,
  kTipPlugin = 7,
  kTipConstant = 13,
};

class CTipInfo : public vkit::VRefCountedObject {
 public:
  CTipInfo(vkit::sWORD style, const vkit::VString& text) : fContent(text), fDisplay(text), fStyle(style) {}
  CTipInfo* Clone() const { return new CTipInfo(*this); }

  void GetDisplayText(vkit::VString& out) const { out = fDisplay; }
  void GetContentText(vkit::VString& out) const { out = fContent; }
  const vkit::VString& GetDisplayText() const { return fDisplay; }
  void SetContentText(const vkit::VString& text) { fContent = text; }
  void SetDisplayText(const vkit::VString& text) { fDisplay = text; }
  bool IsSeparator() const { return fSeparator; }
  bool IsMacro() const { return fMacro >= 0; }
  vkit::sLONG MacroID() const { return fMacro; }
  vkit::sWORD StyleID() const { return fStyle; }
  void SetUIView(vkit::VObject* view) { fView = view; }
  vkit::VObject* GetUIView() const { return fView; }

 private:
  CTipInfo(const CTipInfo& other)
      : vkit::VRefCountedObject(),
        fContent(other.fContent),
        fDisplay(other.fDisplay),
        fMacro(other.fMacro),
        fStyle(other.fStyle),
        fSeparator(other.fSeparator),
        fView(other.fView) {}

  vkit::VString fContent;
  vkit::VString fDisplay;
  vkit::sLONG fMacro = -1;
  vkit::sWORD fStyle;
  bool fSeparator = false;
  vkit::VObject* fView = nullptr;  // not owned
};

class CTipInfoArray : public vkit::VRefCountedObject {
 public:
  CTipInfoArray() = default;
  CTipInfoArray* Clone() const;

  // Takes over the caller's reference.
  void AddTip(CTipInfo* tip) { fTips.push_back(vkit::AdoptRef(tip)); }
  void RemoveTip(size_t index);
  CTipInfo* operator[](size_t index) const { return fTips[index].Get(); }
  void Clear() { fTips.clear(); }
  size_t GetCount() const { return fTips.size(); }
  bool Contains(const vkit::VString& text, bool diacriticSensitive) const;
  // By display text, diacritics ignored.
  void Sort();
  // Removes each tip whose display text equals the one kept before it.
  void Unique();

 private:
  std::vector<vkit::VRefPtr<CTipInfo>> fTips;
};

}  // namespace q7
