#pragma once
// Text that crosses the program's edges. Input may hold any bytes; what the program writes (log lines,
// messages, reports) must be valid UTF-8 without raw control bytes, so a terminal or a JSON reader can
// take it whatever the input held.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text {

// Length of the well-formed UTF-8 sequence starting at `at`, or 0 when the byte there starts none
// (a lone continuation byte, an overlong form, an encoded surrogate, a code point past U+10FFFF, a
// sequence cut short).
std::size_t utf8SequenceLength(std::string_view s, std::size_t at);

// Offset of the first byte that is not well-formed UTF-8, or npos when the whole text is.
std::size_t firstInvalidUtf8(std::string_view s);

// The text made safe to print: bytes that are not UTF-8 become U+FFFD and control characters (C0
// except tab, DEL and C1) are written as escapes such as \n or \x1b.
std::string printable(std::string_view s);

// Text taken from input, quoted for a message: in single quotes, control characters and bytes that are
// not UTF-8 escaped (\xff), and cut after `quoteLimit` characters with a mark telling the full size.
inline constexpr std::size_t quoteLimit = 64;
std::string quote(std::string_view s);

}  // namespace engine::text
