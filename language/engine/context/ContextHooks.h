// What the language context calls in subsystems built above it: the error dialog and the
// document channel. Installed once at start-up; without them the context copies errors
// for the caller instead of presenting them, and forgets opened documents by number.
#pragma once

#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class VDBLanguageContext;

class IErrorPresenter {
 public:
  virtual ~IErrorPresenter() = default;
  // Presents the current task's errors of the context's process; may abort the process.
  virtual void DisplayErrors(VDBLanguageContext* context) = 0;
};

IErrorPresenter* GetErrorPresenter();
void SetErrorPresenter(IErrorPresenter* presenter);

// Removes a document from a document file manager.
using OpenedFileCloser = void (*)(vkit::VRefCountedObject* manager, uint32_t fileID);
OpenedFileCloser GetOpenedFileCloser();
void SetOpenedFileCloser(OpenedFileCloser closer);

}  // namespace q7

#include "language/code/tokens/TokenFormula.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VDBQ7TableProxy;

// The per-process cache of formulas made from texts; the method code layer provides it
// (its formula cache and tokenizer). Without a factory no formula is cached.
class IFormulaCache {
 public:
  virtual ~IFormulaCache() = default;
  // The formula of the text, or null; outKeeper keeps it alive while the caller uses it.
  virtual FormulaHandle GetFormula(VDBQ7TableProxy* table, const vkit::VString& text,
                                   vkit::VRefPtr<vkit::VRefCountedObject>& outKeeper) = 0;
  // A new capacity empties the cache.
  virtual void Resize(size_t capacity) = 0;
};
using FormulaCacheFactory = IFormulaCache* (*)(size_t capacity);
FormulaCacheFactory GetFormulaCacheFactory();
void SetFormulaCacheFactory(FormulaCacheFactory factory);

}  // namespace q7
