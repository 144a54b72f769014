#pragma once
// The state of reading one content file: where in the file we are (for error messages) and the entity
// references waiting until every entity of the file exists.
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/BlockPool.h"

namespace engine {

class Entity;
class Resources;

// Bad content: the message names the file, the JSON path and what is wrong.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReadContext {
public:
    ReadContext(std::string file, Resources* resources) : file_(std::move(file)), resources_(resources) {}

    const std::string& file() const { return file_; }
    // The file name's storage, for the next context of whoever keeps it (this one is done with it).
    std::string takeFile() && { return std::move(file_); }
    Resources* resources() const { return resources_; }

    // The JSON pointer of the value being read ("/components/0/fields/walkSpeed").
    std::string pointer() const;
    // The JSON pointer of a path given as its member names and element indexes.
    static std::string pointerOf(std::span<const std::string> segments);
    [[noreturn]] void fail(std::string_view what) const;

    // Enters an object member or array element for the lifetime of the guard.
    class At {
    public:
        At(ReadContext& ctx, std::string segment) : ctx_(ctx) { ctx_.path_.push_back(std::move(segment)); }
        At(ReadContext& ctx, std::size_t index) : At(ctx, std::to_string(index)) {}
        ~At() { ctx_.path_.pop_back(); }
        At(const At&) = delete;
        At& operator=(const At&) = delete;

    private:
        ReadContext& ctx_;
    };

    // A reference to an entity of the file by path ("Arm/Hand", "." for the template's root, "#id"),
    // resolved once the whole file is built. `bind` gets the entity and returns an error text or "".
    using Binder = std::function<std::string(Entity&)>;
    void deferReference(std::string path, Binder bind);

    struct Deferred {
        std::string path;
        std::string pointer;
        Binder bind;
    };
    std::vector<Deferred> takeDeferred() { return std::exchange(deferred_, {}); }

private:
    std::string file_;
    Resources* resources_;
    // Pooled: a context is opened for every spawn of a template.
    std::vector<std::string, block_pool::Allocator<std::string>> path_;
    std::vector<Deferred> deferred_;
};

}  // namespace engine
