#include "engine/data/JsonText.h"

#include <cstdio>

namespace engine {

std::string dumpJson(const nlohmann::json& doc, int indent) {
    const std::string raw = doc.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    // Outside strings JSON text is plain ASCII, so these characters can only be inside a string, where
    // the \u form means the same.
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto b = static_cast<unsigned char>(raw[i]);
        const auto next = i + 1 < raw.size() ? static_cast<unsigned char>(raw[i + 1]) : 0u;
        unsigned control = 0;
        if (b == 0x7F)
            control = 0x7F;
        else if (b == 0xC2 && next >= 0x80 && next <= 0x9F)
            control = next;
        if (control == 0) {
            out += raw[i];
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", control);
        out += escape;
        if (b == 0xC2) ++i;
    }
    return out;
}

}  // namespace engine
