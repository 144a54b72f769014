#include "engine/data/ReadContext.h"

namespace engine {

std::string ReadContext::pointer() const {
    if (path_.empty()) return "/";
    std::string p;
    for (const auto& seg : path_) {
        p += '/';
        // JSON pointer escaping keeps paths with '/' or '~' in keys unambiguous.
        for (char c : seg) {
            if (c == '~')
                p += "~0";
            else if (c == '/')
                p += "~1";
            else
                p += c;
        }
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
