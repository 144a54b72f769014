#pragma once
// Content text to JSON. Every failure is a ContentError naming the file, where in it (line, column and
// byte) and the JSON path of the value being read; nothing the JSON library throws gets past it.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/ReadContext.h"

namespace engine {

// Deeper nesting is refused, so no reader that walks the document recursively can exhaust the stack.
inline constexpr std::size_t maxContentDepth = 200;

// The text must be UTF-8 without NUL bytes; // and /* */ comments are allowed; a key may appear only
// once in an object.
nlohmann::json parseContentJson(std::string_view text, const std::string& file);

}  // namespace engine
