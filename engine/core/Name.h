#pragma once
// Interned names: message and method names, tags, parameters. A Name is interned once (when a type
// registers, content loads or a constant is declared) and compared and dispatched by its id.
// Declare names used in code as constants so a hot path never hashes a string:
//     inline const engine::Name kDeath{"Death"};
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Name {
public:
    constexpr Name() = default;  // the empty name
    explicit Name(std::string_view text);

    std::uint32_t id() const { return id_; }
    const std::string& str() const;
    bool empty() const { return id_ == 0; }

    friend bool operator==(Name a, Name b) { return a.id_ == b.id_; }
    friend bool operator<(Name a, Name b) { return a.id_ < b.id_; }

    // Number of names interned so far (ids run from 0, the empty name, to count() - 1).
    static std::uint32_t count();

private:
    std::uint32_t id_ = 0;
};

}  // namespace engine

template <>
struct std::hash<engine::Name> {
    std::size_t operator()(engine::Name n) const noexcept { return n.id(); }
};
