// Text at the program's edges: UTF-8 checks, printable log lines and JSON, quoting input for messages,
// and content text that is refused with the file, the place and the JSON path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/data/ContentJson.h"
#include "engine/data/JsonText.h"
#include "engine/data/Resources.h"
#include "engine/input/InputScript.h"
#include "engine/services/Analytics.h"

namespace {

namespace text = engine::text;
// firstInvalidUtf8 returns this when the whole text is valid.
constexpr auto npos = std::string_view::npos;

// Looks for control characters that could act on a terminal: those below 0x20 except tab, DEL, and
// the C1 range U+0080 to U+009F. A newline counts too, so text with line breaks in it fails this
// check.
bool hasRawControl(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b < 0x20 && b != '\t') || b == 0x7F) return true;
        // UTF-8 writes the C1 controls as 0xC2 followed by 0x80 to 0x9F, so "\xC2\x9B" is caught
        // while "\xC2\xA9" passes. The length test keeps a final 0xC2 from being read past.
        if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9F) return true;
    }
    return false;
}

// Text that is not UTF-8, and the offset of its first bad byte. Shared by the tests below.
struct BadText {
    // Names the case in failure messages, since the bytes themselves do not print well.
    const char* what;
    std::string bytes;
    // Where the bad sequence starts, not the byte that proves it bad: for "ok\xE2\x82", cut short
    // at the end, it is 2.
    std::size_t offset;
};
// The cases cover the different ways a decoder can be too lenient. \xC0\xAF would decode to '/',
// \xED\xA0\x80 to the surrogate U+D800 and \xF4\x90\x80\x80 to U+110000. The UTF-16 entry gives
// its length because it holds NUL bytes, which would end a plain C string early.
const BadText badTexts[] = {
    {"Latin-1 byte", "caf\xE9", 3},
    {"lone continuation byte", "a\x80z", 1},
    {"overlong encoding of '/'", "x\xC0\xAF", 1},
    {"overlong three-byte form", "\xE0\x80\xAF", 0},
    {"encoded surrogate", "ab\xED\xA0\x80", 2},
    {"code point past U+10FFFF", "\xF4\x90\x80\x80", 0},
    {"UTF-16 with its byte-order mark", std::string("\xFF\xFE{\0}\0", 6), 0},
    {"sequence truncated at the end", "ok\xE2\x82", 2},
};

TEST(Utf8Test, FindsTheFirstByteThatIsNotUtf8) {
    for (const BadText& bad : badTexts) EXPECT_EQ(text::firstInvalidUtf8(bad.bytes), bad.offset) << bad.what;
    // Some of these sit right at the limits: \xF4\x8F\xBF\xBF is U+10FFFF, the last code point,
    // and \xED\x9F\xBF is U+D7FF, the last before the surrogates. A leading byte-order mark is
    // valid here as well.
    for (const char* good : {"", "plain", "caf\xC3\xA9", "\xE2\x82\xAC 5", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF",
                             "\xED\x9F\xBF", "\xEF\xBB\xBF{}"})
        EXPECT_EQ(text::firstInvalidUtf8(good), npos) << good;
}

TEST(Utf8Test, PrintableTextIsUtf8WithoutRawControls) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {Case{"\xFF\xFE" "bad", "\xEF\xBF\xBD\xEF\xBF\xBD" "bad"},
                          Case{"\x1B[2Jclear", "\\x1b[2Jclear"},
                          Case{"two\nlines\r", "two\\nlines\\r"},
                          Case{"tab\tkept, \xC3\xA9 kept", "tab\tkept, \xC3\xA9 kept"},
                          Case{"c1 \xC2\x9B", "c1 \\u009b"},
                          Case{"del\x7F", "del\\x7f"},
                          Case{std::string("nul\0", 4), "nul\\x00"}}) {
        EXPECT_EQ(text::printable(c.in), c.out);
    }
    for (const BadText& bad : badTexts) {
        const std::string shown = text::printable(bad.bytes);
        EXPECT_EQ(text::firstInvalidUtf8(shown), npos) << bad.what;
        EXPECT_FALSE(hasRawControl(shown)) << bad.what;
    }
}

// Unlike printable(), quote() shows a bad byte by its value, as \xff, and escapes tabs and
// backslashes too, so a message tells exactly what the input held.
TEST(Utf8Test, QuotedInputIsEscapedAndCutToAReadableLength) {
    EXPECT_EQ(text::quote("start_btn"), "'start_btn'");
    EXPECT_EQ(text::quote("\xFF\xFE" "bad"), "'\\xff\\xfebad'");
    EXPECT_EQ(text::quote("a\x1B[31m\tb\\"), "'a\\x1b[31m\\tb\\\\'");
    // Text of exactly quoteLimit bytes is shown whole, with no ellipsis and no size.
    EXPECT_EQ(text::quote(std::string(text::quoteLimit, 'x')), "'" + std::string(text::quoteLimit, 'x') + "'");

    const std::string huge(10 * 1024 * 1024, 'n');
    // The ellipsis stands inside the quotes and the size after them. The size is that of the whole
    // input, 10 * 1024 * 1024 = 10485760, not of the part shown.
    EXPECT_EQ(text::quote(huge), "'" + std::string(text::quoteLimit, 'n') + "\xE2\x80\xA6' (10485760 bytes)");
    // A cut never splits a character.
    std::string euros;
    // Each euro sign takes three bytes, so a cut at a fixed byte count could land inside one and
    // leave invalid UTF-8. The size reported is 100 * 3 = 300 bytes.
    for (int i = 0; i < 100; ++i) euros += "\xE2\x82\xAC";
    const std::string quoted = text::quote(euros);
    EXPECT_EQ(text::firstInvalidUtf8(quoted), npos);
    EXPECT_NE(quoted.find("(300 bytes)"), std::string::npos);
}

TEST(Utf8Test, LogLinesReachEverySinkAsPrintableUtf8) {
    const auto file = std::filesystem::temp_directory_path() / ("vextral-text-" + std::to_string(::getpid()) + ".log");
    // The whole file is compared below, so lines left by an earlier run with the same process id
    // would break the test.
    std::filesystem::remove(file);
    engine::log::setFile(file.string());
    {
        engine::LogCapture capture;
        engine::log::error("named '\xFF\xFE" "bad' \x1B[2J");
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].text, "named '\xEF\xBF\xBD\xEF\xBF\xBD" "bad' \\x1b[2J");
    }
    engine::log::setFile("");
    EXPECT_EQ(engine::log::recent().back().text, "named '\xEF\xBF\xBD\xEF\xBF\xBD" "bad' \\x1b[2J");
    std::ifstream in(file, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    // The captured and recent lines hold the bare text; the "[error] " prefix and the newline are
    // added for the file.
    EXPECT_EQ(written.str(), "[error] named '\xEF\xBF\xBD\xEF\xBF\xBD" "bad' \\x1b[2J\n");
    std::filesystem::remove(file);
}

TEST(Utf8Test, DumpedJsonIsValidWhateverItsStringsHold) {
    const nlohmann::json doc = {{"name", "\xFF\xFE" "bad"}, {"csi", "\xC2\x9B" "2J"}, {"ok", "\xC3\xA9"}};
    EXPECT_THROW((void)doc.dump(), nlohmann::json::type_error);  // what the plain dump does
    // Bad bytes are replaced where the plain dump throws. A C1 control is valid UTF-8, so it is
    // escaped instead and parses back to the same text.
    const std::string out = engine::dumpJson(doc, 2);
    EXPECT_EQ(text::firstInvalidUtf8(out), npos);
    // This dump has no indent because an indented one contains newlines, which hasRawControl would
    // report.
    EXPECT_FALSE(hasRawControl(engine::dumpJson(doc)));
    const nlohmann::json back = nlohmann::json::parse(out);
    EXPECT_EQ(back["name"], "\xEF\xBF\xBD\xEF\xBF\xBD" "bad");
    EXPECT_EQ(back["csi"], "\xC2\x9B" "2J");  // the same text, escaped in the file
    EXPECT_EQ(back["ok"], "\xC3\xA9");
    EXPECT_EQ(out.find("\xC2\x9B"), std::string::npos);
}

TEST(Utf8Test, AnalyticsLinesAreValidJsonWhateverTheirValuesHold) {
    const auto file = std::filesystem::temp_directory_path() / ("vextral-text-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(file);
    engine::analytics::setFile(file);
    // Both the event's name and a value are broken, since each reaches the line by its own route.
    engine::analytics::customEvent("name\xFF", {{"player", std::string("caf\xE9")}});
    engine::analytics::setFile({});
    std::ifstream in(file, std::ios::binary);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    const nlohmann::json event = nlohmann::json::parse(line);
    EXPECT_EQ(event["event"].get<std::string>(), "name\xEF\xBF\xBD");
    EXPECT_EQ(event["values"]["player"].get<std::string>(), "caf\xEF\xBF\xBD");
    std::filesystem::remove(file);
}

// What a content file's failure says, for text the parser refuses.
std::string contentError(const std::string& body) {
    // Returning "accepted" makes a body that should have been refused fail the caller's
    // comparison. An exception of another type is not caught, so it fails the test as well.
    try {
        (void)engine::parseContentJson(body, "t.json");
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "accepted";
}

TEST(ContentJsonTest, TextThatIsNotUtf8IsRefusedWithItsByteOffset) {
    for (const BadText& bad : badTexts) {
        const std::string body = "{\"name\": \"" + bad.bytes + "\"}";
        // The text before the bad bytes, {"name": ", is 10 bytes long. Offsets count from 0 and
        // columns from 1, so the Latin-1 case, bad at 3, is reported at offset 13, column 14.
        // rfind with position 0 tests for a prefix.
        EXPECT_EQ(contentError(body).rfind("t.json: byte offset " + std::to_string(10 + bad.offset) + " (line 1, column " +
                                               std::to_string(11 + bad.offset) + "): not UTF-8",
                                           0),
                  0u)
            << bad.what << ": " << contentError(body);
    }
    // UTF-16 without a byte-order mark is valid UTF-8, but its NUL bytes are not content.
    EXPECT_EQ(contentError(std::string("{\0}\0", 4)), "t.json: byte offset 1 (line 1, column 2): a NUL byte (content is UTF-8, not UTF-16)");
    // Bad bytes outside a string are refused the same way, and reported as bad UTF-8, not as a
    // syntax error.
    EXPECT_EQ(contentError("{\"speed\": 1\xFF" "2}").rfind("t.json: byte offset 11 (line 1, column 12): not UTF-8", 0), 0u);
}

TEST(ContentJsonTest, ParseFailuresNameThePlaceAndTheJsonPath) {
    struct Case {
        std::string body, message;
    };
    // One level more than content may have.
    const std::string deep = std::string(engine::maxContentDepth + 1, '[') + std::string(engine::maxContentDepth + 1, ']');
    // Only the start of each message is compared. For a number that overflows, the offset is that
    // of its last byte: 1e999 fills bytes 16 to 20 of the first case, hence 20. Array places in
    // the path count from 0, and for a missing value the path names the slot it would have filled.
    // A repeated key is reported by path alone.
    for (const Case& c : {
             Case{"{\"a\": {\"MaxHp\": 1e999}}", "t.json: byte offset 20 (line 1, column 21): /a/MaxHp: number overflow parsing '1e999'"},
             Case{"{\"list\": [1, 2,\n -1e400]}", "t.json: byte offset 22 (line 2, column 7): /list/2: number overflow parsing '-1e400'"},
             Case{"{\"a\": [1, }", "t.json: byte offset 10 (line 1, column 11): /a/1: syntax error while parsing value"},
             Case{"", "t.json: byte offset 0 (line 1, column 1): /: syntax error while parsing value - unexpected end of input"},
             Case{"{} {}", "t.json: byte offset 3 (line 1, column 4): /: syntax error while parsing value - unexpected '{'; expected end of input"},
             Case{"{\"k\": 1, \"k\": 2}", "t.json: /k: the key 'k' appears twice in this object"},
             Case{deep, "t.json: " + [] {
                      std::string p;
                      // Each array inside the limit adds a "/0", so the path leads to the first
                      // bracket that goes too deep.
                      for (std::size_t i = 0; i < engine::maxContentDepth; ++i) p += "/0";
                      return p;
                  }() + ": nesting deeper than 200 levels"},
         }) {
        // The body is cut to 40 characters so that the deep case does not flood the failure
        // output.
        EXPECT_EQ(contentError(c.body).substr(0, c.message.size()), c.message) << c.body.substr(0, 40);
    }
}

TEST(ContentJsonTest, AcceptsWhatContentMayHold) {
    // Exactly the limit is still accepted; the previous test shows that one more is not.
    const std::string nested = std::string(engine::maxContentDepth, '[') + std::string(engine::maxContentDepth, ']');
    EXPECT_NO_THROW((void)engine::parseContentJson(nested, "t.json"));
    // A byte-order mark, a line comment and a block comment may all appear, and leave no trace in
    // the parsed document.
    const nlohmann::json doc = engine::parseContentJson(
        "\xEF\xBB\xBF// a comment\n{\"name\": \"caf\xC3\xA9\", /* here too */ \"n\": [1, -2, 3.5, true, null], \"o\": {}}", "t.json");
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"name": "café", "n": [1, -2, 3.5, true, null], "o": {}})"));
}

TEST(ContentJsonTest, TheBuildListReportsAnOverflowInsteadOfAborting) {
    const auto dir = std::filesystem::temp_directory_path() / ("vextral-build-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Resources reads the file.
    std::ofstream(dir / "build.json") << "{\"scenes\": [\"a\", 1e999]}";
    engine::LogCapture log;
    const engine::Resources resources(dir);
    // One bad number loses the whole list, including the valid "a" before it. The failure is
    // logged and does not reach the caller as an exception.
    EXPECT_TRUE(resources.buildList().empty());
    EXPECT_TRUE(log.contains("build.json: byte offset 21 (line 1, column 22): /scenes/1: number overflow")) << log.lines().at(0).text;
    std::filesystem::remove_all(dir);
}

TEST(InputScriptTextTest, LinesThatAreNotUtf8AreRefusedWithTheirNumber) {
    for (const BadText& bad : badTexts) {
        std::string error;
        // The first line is valid, which shows that the line number is counted. "5 click " is 8
        // bytes and bytes count from 1 here, so bad text at offset 3 is reported as byte 12.
        EXPECT_FALSE(engine::InputScript::parse("2 click start_btn\n5 click " + bad.bytes + "\n", error)) << bad.what;
        EXPECT_EQ(error, "line 2: byte " + std::to_string(9 + bad.offset) + " of the line is not UTF-8") << bad.what;
    }
    std::string error;
    // The length is given because of the NULs: 7 bytes for the first line and 6 for the second,
    // whose fourth byte is the first NUL.
    EXPECT_FALSE(engine::InputScript::parse(std::string("0 quit\n1 q\0u\0", 13), error));
    EXPECT_EQ(error, "line 2: byte 4 of the line is a NUL byte (is the file UTF-16?)");
    // The unknown kind is 100001 bytes long, and the error passes it through quote(), so a huge
    // word cannot make a huge message.
    EXPECT_FALSE(engine::InputScript::parse("1 " + std::string(100000, 'z') + "\x1B", error));
    EXPECT_EQ(error, "line 1: unknown event kind '" + std::string(text::quoteLimit, 'z') + "\xE2\x80\xA6' (100001 bytes)");
}

}  // namespace
