#include "language/engine/context/ContextHooks.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<IErrorPresenter*> gPresenter{nullptr};
std::atomic<OpenedFileCloser> gCloser{nullptr};
}  // namespace

IErrorPresenter* GetErrorPresenter() { return gPresenter.load(std::memory_order_acquire); }
void SetErrorPresenter(IErrorPresenter* presenter) { gPresenter.store(presenter, std::memory_order_release); }
OpenedFileCloser GetOpenedFileCloser() { return gCloser.load(std::memory_order_acquire); }
void SetOpenedFileCloser(OpenedFileCloser closer) { gCloser.store(closer, std::memory_order_release); }

}  // namespace q7

namespace q7 {

namespace {
std::atomic<FormulaCacheFactory> gCacheFactory{nullptr};
}

FormulaCacheFactory GetFormulaCacheFactory() { return gCacheFactory.load(std::memory_order_acquire); }
void SetFormulaCacheFactory(FormulaCacheFactory factory) { gCacheFactory.store(factory, std::memory_order_release); }

}  // namespace q7
