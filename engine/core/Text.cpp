#include "engine/core/Text.h"

#include <cstdio>

namespace engine::text {

namespace {

// The well-formed multi-byte sequences (Unicode's table 3-7): the lead byte fixes the length and the
// range of the second byte, which is what rules out overlong forms, surrogates and values past U+10FFFF.
struct Lead {
    unsigned char first, last;
    std::size_t length;
    unsigned char secondMin, secondMax;
};
constexpr Lead leads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

unsigned char byteAt(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

std::string hexEscape(const char* format, unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// How a character that may not be shown as it is gets written; empty when it may be shown.
std::string controlEscape(unsigned codePoint, bool keepTab) {
    if (codePoint == '\n') return "\\n";
    if (codePoint == '\r') return "\\r";
    if (codePoint == '\t') return keepTab ? "" : "\\t";
    if (codePoint < 0x20 || codePoint == 0x7F) return hexEscape("\\x%02x", codePoint);
    if (codePoint >= 0x80 && codePoint <= 0x9F) return hexEscape("\\u%04x", codePoint);
    return "";
}

struct Style {
    bool keepTab;
    bool escapeBackslash;
    bool replaceInvalid;  // U+FFFD instead of \xNN
};

// Appends at most `maxChars` characters of `s` (an invalid byte counts as one); returns the bytes used.
std::size_t append(std::string& out, std::string_view s, std::size_t maxChars, Style style) {
    std::size_t i = 0;
    for (std::size_t chars = 0; i < s.size() && chars < maxChars; ++chars) {
        const std::size_t length = utf8SequenceLength(s, i);
        if (length == 0) {
            out += style.replaceInvalid ? std::string("\xEF\xBF\xBD") : hexEscape("\\x%02x", byteAt(s, i));
            ++i;
            continue;
        }
        unsigned codePoint = byteAt(s, i);
        if (length == 2) codePoint = ((codePoint & 0x1Fu) << 6) | (byteAt(s, i + 1) & 0x3Fu);
        std::string escape = controlEscape(codePoint, style.keepTab);
        if (style.escapeBackslash && codePoint == '\\') escape = "\\\\";
        if (escape.empty())
            out.append(s.substr(i, length));
        else
            out += escape;
        i += length;
    }
    return i;
}

}  // namespace

std::size_t utf8SequenceLength(std::string_view s, std::size_t at) {
    const unsigned char b = byteAt(s, at);
    if (b < 0x80) return 1;
    for (const Lead& lead : leads) {
        if (b < lead.first || b > lead.last) continue;
        if (at + lead.length > s.size()) return 0;
        const unsigned char second = byteAt(s, at + 1);
        if (second < lead.secondMin || second > lead.secondMax) return 0;
        for (std::size_t k = 2; k < lead.length; ++k)
            if ((byteAt(s, at + k) & 0xC0u) != 0x80u) return 0;
        return lead.length;
    }
    return 0;
}

std::size_t firstInvalidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = utf8SequenceLength(s, i);
        if (length == 0) return i;
        i += length;
    }
    return std::string_view::npos;
}

std::string printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    append(out, s, s.size(), {.keepTab = true, .escapeBackslash = false, .replaceInvalid = true});
    return out;
}

std::string quote(std::string_view s) {
    std::string out = "'";
    const std::size_t used =
        append(out, s, quoteLimit, {.keepTab = false, .escapeBackslash = true, .replaceInvalid = false});
    out += '\'';
    if (used < s.size()) {
        out.insert(out.size() - 1, "\xE2\x80\xA6");  // an ellipsis inside the quotes marks the cut
        out += " (" + std::to_string(s.size()) + " bytes)";
    }
    return out;
}

}  // namespace engine::text
