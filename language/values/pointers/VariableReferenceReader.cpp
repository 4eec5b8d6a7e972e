#include "language/values/pointers/VariableReferenceReader.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<VariableReferenceReader> gReader{nullptr};
}

VariableReferenceReader GetVariableReferenceReader() { return gReader.load(std::memory_order_acquire); }
void SetVariableReferenceReader(VariableReferenceReader reader) { gReader.store(reader, std::memory_order_release); }

}  // namespace q7
