/*
 * Turns the command-line arguments into an Options value, or into a one-line error. The parser
 * splits an argument into name and value, looks the name up in a table, and lets that entry's
 * function check the value and store it. Rules that involve several options wait until the
 * arguments are all read, so the order they were given in does not matter there. A failure at any
 * step stops the parsing, and the half-filled Options is dropped.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Text.h"

namespace app {

namespace {

// Succeeds when the whole text is one number: the end pointer must reach the end of the text, so
// "12px" fails, as do empty text and a leading space or plus sign. A value too large for T fails
// too. The type of `out` picks the integer or the floating-point form.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The unsigned target makes "-1" fail in the parse itself, so a negative number never wraps round
// to a huge one.
bool wholeNumber(const std::string& name, const std::string& v, std::uint64_t& out, std::string& error) {
    if (parseNumber(v, out)) return true;
    error = name + " needs a whole number, not " + engine::text::quote(v);
    return false;
}

bool positiveSeconds(const std::string& name, const std::string& v, double& out, std::string& error) {
    // from_chars accepts "inf" and "nan" as floating-point numbers, so being finite is checked
    // apart from being positive. Zero is refused as well, which lets --seconds be divided by --dt
    // later.
    if (parseNumber(v, out) && std::isfinite(out) && out > 0) return true;
    error = name + " needs a positive number of seconds, not " + engine::text::quote(v);
    return false;
}

bool pixels(const std::string& name, const std::string& v, int& out, std::string& error) {
    std::uint64_t n = 0;
    // Parsed as 64 bits and range-checked before the cast, so the conversion to int cannot lose
    // anything. Both limits are themselves accepted.
    if (!parseNumber(v, n) || n < 64 || n > 16384) {
        error = name + " needs a number of pixels from 64 to 16384, not " + engine::text::quote(v);
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

// TEMPLATE, TEMPLATE@X or TEMPLATE@X,Z; the template's name runs to the last '@'.
bool spawnRequest(const std::string& name, const std::string& v, SpawnRequest& out, std::string& error) {
    // "Dummy@-3,1.5" splits into the name "Dummy", x -3 and z 1.5. Without an '@', rfind gives
    // npos and substr takes the whole text as the name. Parts left out keep the defaults of
    // SpawnRequest, so "Dummy@4" sets x and leaves z at 0.
    const std::size_t at = v.rfind('@');
    out.templateName = v.substr(0, at);
    bool ok = !out.templateName.empty();
    if (ok && at != std::string::npos) {
        const std::string place = v.substr(at + 1);
        const std::size_t comma = place.find(',');
        // Without a comma, `comma` is npos and the whole place is read as X. An '@' with nothing
        // after it fails here, since an empty text is no number.
        ok = parseNumber(place.substr(0, comma), out.x) && std::isfinite(out.x);
        if (ok && comma != std::string::npos) ok = parseNumber(place.substr(comma + 1), out.z) && std::isfinite(out.z);
    }
    if (!ok) error = name + " needs TEMPLATE, TEMPLATE@X or TEMPLATE@X,Z (X and Z in metres), not " + engine::text::quote(v);
    return ok;
}

// One command-line option: its name, what its value is (none for a flag) and where it goes.
struct OptionSpec {
    const char* name;
    // Null marks a flag, which refuses a value. Otherwise the words complete the message "NAME
    // needs ..." when the value is missing.
    const char* value;
    // Returns whether the value was accepted. When it returns false it must have set `error`,
    // because the parser passes that text on unchanged.
    bool (*apply)(Options& o, const std::string& name, const std::string& value, std::string& error);
};

// The parser's list of known options: a new one needs an entry here and its own lines in usage(),
// which is written by hand. A flag's function returns the result of its assignment, which is true.
// Options given twice overwrite the earlier value, except --spawn, which adds to a list.
const OptionSpec optionTable[] = {
    {"--help", nullptr, [](Options& o, auto&, auto&, auto&) { return o.help = true; }},
    {"-h", nullptr, [](Options& o, auto&, auto&, auto&) { return o.help = true; }},
    {"--version", nullptr, [](Options& o, auto&, auto&, auto&) { return o.version = true; }},
    {"--headless", nullptr, [](Options& o, auto&, auto&, auto&) { return o.headless = true; }},
    {"--dev", nullptr, [](Options& o, auto&, auto&, auto&) { return o.dev = true; }},
    {"--bot", nullptr, [](Options& o, auto&, auto&, auto&) { return o.bot = true; }},
    {"--no-waves", nullptr, [](Options& o, auto&, auto&, auto&) { return o.noWaves = true; }},
    {"--no-ads", nullptr, [](Options& o, auto&, auto&, auto&) { return o.noAds = true; }},
    {"--fullscreen", nullptr, [](Options& o, auto&, auto&, auto&) { return o.fullscreen = true; }},
    {"--scene", "a scene name", [](Options& o, auto&, const std::string& v, auto&) { o.scene = v; return true; }},
    {"--data-dir", "a path", [](Options& o, auto&, const std::string& v, auto&) { o.dataDir = v; return true; }},
    {"--content", "a path", [](Options& o, auto&, const std::string& v, auto&) { o.contentDir = v; return true; }},
    {"--input", "a path", [](Options& o, auto&, const std::string& v, auto&) { o.inputScript = v; return true; }},
    {"--record", "a path", [](Options& o, auto&, const std::string& v, auto&) { o.record = v; return true; }},
    {"--report", "a path", [](Options& o, auto&, const std::string& v, auto&) { o.report = v; return true; }},
    {"--trace", "a path", [](Options& o, auto&, const std::string& v, auto&) { o.trace = v; return true; }},
    {"--screenshot", "a file name", [](Options& o, auto&, const std::string& v, auto&) { o.screenshot = v; return true; }},
    {"--frames", "a number of frames",
     [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         // emplace() creates the value as 0 and hands out a reference for the parser to fill.
         if (!wholeNumber(n, v, o.frames.emplace(), e)) return false;
         if (*o.frames == 0) e = n + " needs at least 1 frame";  // a window reads 0 as no limit
         return *o.frames > 0;
     }},
    {"--seed", "a number", [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         return wholeNumber(n, v, o.seed.emplace(), e);
     }},
    {"--seconds", "a number of seconds", [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         return positiveSeconds(n, v, o.seconds.emplace(), e);
     }},
    {"--dt", "a number of seconds", [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         return positiveSeconds(n, v, o.dt, e);
     }},
    {"--width", "a number of pixels", [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         return pixels(n, v, o.width, e);
     }},
    {"--height", "a number of pixels", [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         return pixels(n, v, o.height, e);
     }},
    {"--spawn", "TEMPLATE[@X[,Z]]", [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         // The request joins the list with its defaults before it is parsed. If parsing fails, the
         // half-filled entry goes away with the whole Options.
         return spawnRequest(n, v, o.spawns.emplace_back(), e);
     }},
    {"--level", "a level number", [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         constexpr std::uint64_t maxLevel = 9999;
         std::uint64_t level = 0;
         if (!wholeNumber(n, v, level, e)) return false;
         if (level < 1 || level > maxLevel) e = n + " needs a level from 1 to " + std::to_string(maxLevel) + ", not " + engine::text::quote(v);
         // The cast also runs for a level out of range, but the false returned below makes the
         // parser discard the Options that holds it.
         o.level = static_cast<int>(level);
         return level >= 1 && level <= maxLevel;
     }},
    {"--platform", "desktop, android or ios", [](Options& o, const std::string& n, const std::string& v, std::string& e) {
         // The parse result is optional, so an unknown name leaves the platform as it was and
         // becomes the error.
         const auto kind = engine::platform::parse(v);
         if (kind) o.platform = *kind;
         else e = n + " needs desktop, android or ios, not " + engine::text::quote(v);
         return kind.has_value();
     }},
};

// Compares the full name, so abbreviations are not found. The pointer leads into the static table
// and stays valid for the whole run; null means there is no such option.
const OptionSpec* findOption(const std::string& name) {
    const auto it = std::find_if(std::begin(optionTable), std::end(optionTable), [&](const OptionSpec& s) { return name == s.name; });
    return it == std::end(optionTable) ? nullptr : it;
}

// The shortest text that reads back as the same double, so a --dt of 0.1 appears in a message as
// 0.1 and not with a tail of digits.
std::string shortest(double v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? end : buf);
}

// What no single option can see: how options combine.
bool checkTogether(Options& o, std::string& error) {
    // Runs after the last argument, when --dt has its final value: "--seconds 1 --dt 0.1" and the
    // same two options swapped both give 10 frames.
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window; it cannot go with --headless";
        return false;
    }
    // A recording is of the window's devices; a script or the bot would stand in for them.
    for (const auto& [other, given] : {std::pair{"--headless", o.headless}, {"--input", !o.inputScript.empty()}, {"--bot", o.bot}})
        if (!o.record.empty() && given) {
            error = std::string("--record writes what is played in a window; it cannot go with ") + other;
            return false;
        }
    if (o.record == "-") {
        error = "--record needs a file: the recording's frame count is kept up to date in place";
        return false;
    }
    // Two outputs mixed on one stream could not be told apart by whoever reads them.
    if (o.report == "-" && o.trace == "-") {
        error = "--report - and --trace - cannot both write to standard output";
        return false;
    }
    if (o.seconds) {
        // The frame count is a whole number of frames; a moment within a billionth of a frame of a
        // frame's end counts as that frame, so 1 s at 1/60 is 60 frames, not 61.
        const double frames = std::max(1.0, std::ceil(*o.seconds / o.dt - 1e-9));
        // The test must come before the cast, since converting a double that does not fit the
        // integer type is undefined. It also catches an infinite quotient, from a huge --seconds
        // over a tiny --dt.
        if (!(frames < 18446744073709551616.0)) {  // 2^64: the first count that does not fit
            error = "--seconds " + shortest(*o.seconds) + " at --dt " + shortest(o.dt) + " is more frames than a run can count";
            return false;
        }
        o.secondsAsFrames = static_cast<std::uint64_t>(frames);
    }
    return true;
}

}  // namespace

// The defaults quoted in this text, such as 1280 x 720, 1/60 and X -2, are repeated by hand from
// Options.h and must change together with it.
std::string usage() {
    return "usage: vextral [--headless] [--scene NAME] [--frames N] [--seconds S]\n"
           "               [--dt SECONDS] [--seed N] [--data-dir DIR] [--content DIR]\n"
           "               [--input FILE] [--record FILE] [--bot] [--report FILE|-]\n"
           "               [--trace FILE|-] [--platform KIND] [--dev] [--screenshot FILE]\n"
           "               [--fullscreen] [--width W] [--height H] [--level N]\n"
           "               [--no-waves] [--no-ads] [--spawn TEMPLATE[@X[,Z]]]...\n"
           "Options take their value as --name VALUE or --name=VALUE; -- ends the options.\n"
           "\n"
           "  --headless         run without a window, with a fixed frame time\n"
           "  --scene NAME       start in this scene instead of the build list's first\n"
           "  --level N          play level N (for this run; nothing is saved)\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after the run has gone S seconds (frame time, which\n"
           "                     the time scale and the start panel do not stop)\n"
           "  --dt SECONDS       fixed frame time of headless runs and of scripts played in\n"
           "                     a window (default 1/60)\n"
           "  --seed N           seed of the random generator (default: the clock; printed)\n"
           "  --data-dir DIR     the folder of the preference store, log and analytics\n"
           "                     (default: the XDG folders)\n"
           "  --content DIR      the content folder (default: the build's or the install's)\n"
           "  --input FILE       play an input script (see the README)\n"
           "  --record FILE      write what is played in the window as an input script,\n"
           "                     stepping by --dt, to replay it headless (its first lines\n"
           "                     say how); the store as the run starts goes beside it\n"
           "  --bot              a built-in player plays the levels on the joypad (with\n"
           "                     --input, the script plays the menus)\n"
           "  --report FILE      write a JSON report of the world at exit (- for stdout)\n"
           "  --trace FILE       write the run's events as they happen, one JSON object a\n"
           "                     line (- for stdout): states, attacks, hits and their\n"
           "                     results, deaths, tactics, spawns, waves, the level's end,\n"
           "                     sounds, preferences and scenes (see the README's\n"
           "                     \"The fight trace\")\n"
           "  --spawn TEMPLATE[@X[,Z]]\n"
           "                     each time a level with a player has loaded, put a copy of\n"
           "                     the template at the player's start + (X, 0, Z) metres\n"
           "                     (default X -2, Z 0: in front of the player as it starts);\n"
           "                     may be given more than once\n"
           "  --no-waves         levels play without their own waves: only what --spawn\n"
           "                     puts there fights (practice, tests)\n"
           "  --no-ads           no ad shows, not even a house ad (pictures of the panels)\n"
           "  --platform KIND    play by the rules of desktop (default), android or ios\n"
           "  --dev              a development build\n"
           "  --screenshot FILE  save the window's last frame as a PNG (not --headless)\n"
           "  --fullscreen       start on the whole screen (F11 switches)\n"
           "  --width W, --height H\n"
           "                     the window's size (default 1280 x 720)\n"
           "  --help, --version\n";
}

// Reads `args` as options from the first element on, so the program's own name must not be among
// them. --help does not end the parsing: a bad option after it is still an error.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // After "--" any further argument is refused, since there are no positional ones. A lone
        // "-" is refused here too, but works as the value of --report or --trace, because a value
        // is consumed along with its option.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            error = "unexpected argument " + engine::text::quote(arg) + ": vextral takes options only (see --help)";
            return std::nullopt;
        }
        // Long options alone are split at '=', and at the first one, so "--input=a=b" gives the
        // value "a=b". "-h=x" stays whole and is reported as unknown. With npos, substr below
        // takes the entire argument as the name.
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const OptionSpec* spec = findOption(name);
        if (!spec) {
            error = "unknown option " + engine::text::quote(name) + " (see --help)";
            return std::nullopt;
        }
        std::string value;
        if (!spec->value) {
            // Tests for the sign and not for an empty value, so "--dev=" is refused as well.
            if (equals != std::string::npos) {
                error = name + " takes no value";
                return std::nullopt;
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like: "--scene --dev" asks for a scene
            // called "--dev". Advancing `i` keeps it from being read again as an option.
            value = args[++i];
        } else {
            error = name + " needs " + spec->value;
            return std::nullopt;
        }
        if (!spec->apply(o, name, value, error)) return std::nullopt;
    }
    if (!checkTogether(o, error)) return std::nullopt;
    return o;
}

}  // namespace app
