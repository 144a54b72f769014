#include "engine/core/Trace.h"

#include "engine/core/Resets.h"

namespace engine::trace {

namespace detail {
Sink* sink = nullptr;
}

namespace {
// A test that opened a sink and failed before closing it leaves no sink to the next.
[[maybe_unused]] const bool registered = resets::add("trace", [] { detail::sink = nullptr; });
}  // namespace

void setSink(Sink* sink) { detail::sink = sink; }

}  // namespace engine::trace
