#include "engine/core/Name.h"

#include <deque>
#include <unordered_map>

namespace engine {

namespace {
struct NameTable {
    // A deque keeps string addresses stable, so the map can key on views into it.
    std::deque<std::string> texts{std::string()};
    std::unordered_map<std::string_view, std::uint32_t> ids{{std::string_view(), 0}};
};

NameTable& table() {
    static NameTable t;
    return t;
}
}  // namespace

Name::Name(std::string_view text) {
    auto& t = table();
    if (auto it = t.ids.find(text); it != t.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = static_cast<std::uint32_t>(t.texts.size());
    t.texts.emplace_back(text);
    t.ids.emplace(t.texts.back(), id_);
}

const std::string& Name::str() const { return table().texts[id_]; }

std::uint32_t Name::count() { return static_cast<std::uint32_t>(table().texts.size()); }

}  // namespace engine
