#pragma once
// The trace: events of a run (a state change, a sound, a preference write, a scene) in the order they
// happen, for tests, bots and bug reports to read from outside. Code says what happened where it
// happens; the sink, when the frontend opened one, adds the moment and writes it out. With no sink an
// event costs a test of one pointer: its fields are views, nothing is allocated or formatted.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <variant>

namespace engine::trace {

// null stands for "no value" (a deleted preference).
using Value = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string_view>;

struct Field {
    std::string_view name;
    Value value;
};

class Sink {
public:
    virtual ~Sink() = default;
    // The views live only for the call.
    virtual void write(std::string_view event, std::span<const Field> fields) = 0;
};

namespace detail {
extern Sink* sink;
}

// Events go to `sink` from now on; nullptr stops them. The sink must outlive its use.
void setSink(Sink* sink);
inline bool isOpen() { return detail::sink != nullptr; }

inline void event(std::string_view name, std::span<const Field> fields) {
    if (detail::sink) detail::sink->write(name, fields);
}

inline void event(std::string_view name, std::initializer_list<Field> fields) {
    event(name, std::span<const Field>(fields.begin(), fields.size()));
}

}  // namespace engine::trace
