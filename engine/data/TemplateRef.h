#pragma once
// A reference from content to a template of the resource store, by name. The name is checked when the
// content loads; the template itself is built only when something spawns it.
#include <string>

namespace engine {

struct TemplateRef {
    std::string name;

    explicit operator bool() const { return !name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

}  // namespace engine
