#include "engine/data/ReadContext.h"

#include "engine/core/Text.h"

namespace engine {

std::string ReadContext::pointer() const { return pointerOf(path_); }

std::string ReadContext::pointerOf(std::span<const std::string> segments) {
    if (segments.empty()) return "/";
    std::string p;
    for (const auto& seg : segments) {
        p += '/';
        // A key from a file may be of any length; messages show a readable part of it.
        const bool cut = seg.size() > text::quoteLimit;
        std::string_view shown(seg);
        if (cut) shown = shown.substr(0, text::quoteLimit);
        while (cut && !shown.empty() && text::firstInvalidUtf8(shown) != std::string_view::npos)
            shown.remove_suffix(1);
        // JSON pointer escaping keeps paths with '/' or '~' in keys unambiguous.
        for (char c : shown) {
            if (c == '~')
                p += "~0";
            else if (c == '/')
                p += "~1";
            else
                p += c;
        }
        if (cut) p += "\xE2\x80\xA6";
    }
    return p;
}

void ReadContext::fail(std::string_view what) const {
    throw ContentError(file_ + ": " + pointer() + ": " + std::string(what));
}

void ReadContext::deferReference(std::string path, Binder bind) {
    deferred_.push_back({std::move(path), pointer(), std::move(bind)});
}

}  // namespace engine
