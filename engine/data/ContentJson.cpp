#include "engine/data/ContentJson.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/core/Text.h"

namespace engine {

using Json = nlohmann::json;

namespace {

std::string whereIs(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return "byte offset " + std::to_string(offset) + " (line " + std::to_string(line) + ", column " +
           std::to_string(column) + ")";
}

// The library's message without its exception id, and without its own position, which we give as ours.
std::string libraryMessage(std::string_view what) {
    if (const std::size_t id = what.find("] "); what.starts_with("[json.exception.") && id != std::string_view::npos)
        what.remove_prefix(id + 2);
    if (what.starts_with("parse error at line "))
        if (const std::size_t colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
    return std::string(what);
}

// Builds the document as nlohmann's own DOM parser does, while knowing the path of the value being read
// and refusing what content must not hold. A refusal ends the parse by returning false.
class Builder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return add(nullptr); }
    bool boolean(bool v) { return add(v); }
    bool number_integer(number_integer_t v) { return add(v); }
    bool number_unsigned(number_unsigned_t v) { return add(v); }
    bool number_float(number_float_t v, const string_t&) { return add(v); }
    bool string(string_t& v) { return add(std::move(v)); }
    bool binary(binary_t& v) { return add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t& k) {
        Open& top = open_.back();
        if (top.node->contains(k)) {
            top.key = k;
            return refuse("the key " + text::quote(k) + " appears twice in this object");
        }
        top.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        position_ = position > 0 ? position - 1 : 0;  // the library counts the offending byte as read
        problem_ = libraryMessage(e.what());
        return false;
    }

    Json& root() { return root_; }
    const std::string& problem() const { return problem_; }
    std::optional<std::size_t> position() const { return position_; }

    std::string pointer() const {
        std::vector<std::string> segments;
        // In an array, an open child is its last element; past the innermost open container the value
        // being read is the next one.
        for (std::size_t i = 0; i < open_.size(); ++i) {
            const Json& node = *open_[i].node;
            const bool childOpen = i + 1 < open_.size();
            segments.push_back(node.is_array() ? std::to_string(node.size() - (childOpen ? 1 : 0)) : open_[i].key);
        }
        return ReadContext::pointerOf(segments);
    }

private:
    struct Open {
        Json* node;
        std::string key;  // of the member being read, in an object
    };

    Json* place(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Open& top = open_.back();
        if (top.node->is_array()) {
            top.node->push_back(std::move(value));
            return &top.node->back();
        }
        Json& slot = (*top.node)[top.key];
        slot = std::move(value);
        return &slot;
    }

    bool add(Json value) {
        place(std::move(value));
        return true;
    }

    bool open(Json container) {
        if (open_.size() >= maxContentDepth)
            return refuse("nesting deeper than " + std::to_string(maxContentDepth) + " levels");
        // Only the chain of open containers is held, and a parent gains no element while its child is
        // open, so these pointers stay valid.
        open_.push_back({place(std::move(container)), {}});
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    bool refuse(std::string why) {
        problem_ = std::move(why);
        return false;
    }

    Json root_;
    std::vector<Open> open_;
    std::string problem_;
    std::optional<std::size_t> position_;
};

}  // namespace

Json parseContentJson(std::string_view text, const std::string& file) {
    // Checked before the parser sees the text, so no message or value ever holds a broken sequence.
    if (const std::size_t bad = text::firstInvalidUtf8(text); bad != std::string_view::npos) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned char>(text[bad]));
        throw ContentError(file + ": " + whereIs(text, bad) + ": not UTF-8 (the byte " + hex +
                           " starts no valid sequence)");
    }
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw ContentError(file + ": " + whereIs(text, nul) + ": a NUL byte (content is UTF-8, not UTF-16)");

    Builder builder;
    if (Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true))
        return std::move(builder.root());
    std::string where = file + ": ";
    if (builder.position()) where += whereIs(text, *builder.position()) + ": ";
    throw ContentError(where + builder.pointer() + ": " + builder.problem());
}

}  // namespace engine
