#include "engine/prefs/PrefValueText.h"

#include <charconv>
#include <cstddef>

namespace engine {

namespace {
constexpr std::size_t quoteLength = 40;  // characters of a text value that are quoted

// The length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes there are not one.
std::size_t utf8Length(const std::string& s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) { n = 3; low = lead == 0xE0 ? 0xA0 : 0x80; high = lead == 0xED ? 0x9F : 0xBF; }
    else if (lead >= 0xF0 && lead <= 0xF4) { n = 4; low = lead == 0xF0 ? 0x90 : 0x80; high = lead == 0xF4 ? 0x8F : 0xBF; }
    if (n == 0 || i + n > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

std::string hexByte(unsigned char c) {
    static constexpr char hex[] = "0123456789abcdef";
    return {'\\', 'x', hex[c >> 4], hex[c & 15]};
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    std::size_t shown = 0, i = 0;
    for (; i < text.size() && shown < quoteLength; ++shown) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8Length(text, i);
        if (n > 1) {
            out.append(text, i, n);
        } else if (n == 0 || c < 0x20 || c == 0x7F) {
            out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : c == '\r' ? "\\r" : hexByte(c);
        } else {
            if (c == '\\' || c == '\'') out += '\\';
            out += static_cast<char>(c);
        }
        i += n ? n : 1;
    }
    out += '\'';
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string number(double d) {
    char buf[32];
    std::string out(buf, std::to_chars(buf, buf + sizeof buf, d).ptr);
    // A real that happens to be whole still reads as a real, so it is not taken for an integer.
    if (out.find_first_of(".ein") == std::string::npos) out += ".0";
    return out;
}

struct Describe {
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return number(d); }
    std::string operator()(const std::string& s) const { return quoted(s); }
};
}  // namespace

std::string describePrefValue(const PrefValue& value) { return std::visit(Describe{}, value); }

}  // namespace engine
