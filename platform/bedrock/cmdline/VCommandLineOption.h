// One option record of the command-line parser: names, help text, the two flags
// (takes a value, marked) and the binding that receives the parsed value.
#pragma once

#include <memory>
#include <vector>

#include "platform/bedrock/text/VString.h"

namespace vkit {

// Stores the text given on the command line into a typed variable of the caller.
class ICommandLineBinding {
 public:
  virtual ~ICommandLineBinding() = default;
  // False when the text is not a valid value of the binding's kind.
  virtual bool Assign(const VString& text) = 0;
  // Flags take no text: "--flag" sets them.
  virtual bool IsFlag() const { return false; }
  virtual void SetFlag() {}
  // The kind shown in the help listing ("<path>", "<text>", ...).
  virtual const char* GetValueHint() const { return "<value>"; }
};

class VCommandLineOption {
 public:
  VCommandLineOption(UniChar shortName, const VString& longName, const VString& description, bool takesValue,
                     std::unique_ptr<ICommandLineBinding> binding)
      : fShortName(shortName),
        fLongName(longName),
        fDescription(description),
        fTakesValue(takesValue),
        fBinding(std::move(binding)) {}

  UniChar GetShortName() const { return fShortName; }  // ' ' when the option has none
  const VString& GetLongName() const { return fLongName; }
  const VString& GetDescription() const { return fDescription; }
  bool TakesValue() const { return fTakesValue; }
  bool IsMarked() const { return fMarked; }
  void SetMarked(bool marked) { fMarked = marked; }
  // A paragraph of the help listing, not an option.
  bool IsParagraph() const { return fLongName.IsEmpty() && fShortName == ' ' && !fBinding; }
  ICommandLineBinding* GetBinding() const { return fBinding.get(); }

 private:
  UniChar fShortName;
  VString fLongName;
  VString fDescription;
  bool fTakesValue;
  bool fMarked = false;
  std::unique_ptr<ICommandLineBinding> fBinding;
};

}  // namespace vkit
