#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

std::string usage() {
    return "usage: vextral [--headless] [--scene NAME] [--frames N] [--seconds S] [--dt SECONDS] [--seed N]\n"
           "               [--data-dir DIR] [--content DIR] [--input FILE] [--report FILE|-]\n"
           "               [--platform desktop|android|ios] [--dev] [--screenshot FILE] [--fullscreen]\n"
           "               [--width W --height H]\n"
           "\n"
           "  --headless       run without a window, with a fixed frame time\n"
           "  --scene NAME     start in this scene instead of the first of the build list\n"
           "  --frames N       stop after N frames\n"
           "  --seconds S      stop after S seconds of game time\n"
           "  --dt SECONDS     frame time of headless runs (default 1/60)\n"
           "  --seed N         seed of the random generator (default: from the clock, printed)\n"
           "  --data-dir DIR   where the preference store, logs and analytics live (default: the XDG folders)\n"
           "  --content DIR    the content folder (default: the one this build was made from)\n"
           "  --input FILE     an input script (see the README)\n"
           "  --report FILE    write a JSON report of the world at exit (- for standard output)\n"
           "  --platform KIND  play by the rules of desktop (default), android or ios\n"
           "  --dev            a development build\n"
           "  --screenshot F   save the window's last frame as a PNG\n"
           "  --fullscreen     start the window on the whole screen (F11 switches)\n"
           "  --width, --height  the window's size (default 1280 x 720)\n"
           "  --help, --version\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            std::uint64_t n = 0;
            if (!v) return std::nullopt;
            if (!parseNumber(*v, n)) {
                error = "--frames needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds" || a == "--dt") {
            const std::string* v = value("a number of seconds");
            double s = 0;
            if (!v) return std::nullopt;
            if (!parseNumber(*v, s) || !std::isfinite(s) || s < 0 || (a == "--dt" && s <= 0)) {
                error = a + " needs a positive number of seconds, not '" + *v + "'";
                return std::nullopt;
            }
            (a == "--dt" ? o.dt : o.seconds.emplace()) = s;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            std::uint64_t n = 0;
            if (!v) return std::nullopt;
            if (!parseNumber(*v, n)) {
                error = "--seed needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--data-dir" || a == "--content" || a == "--input" || a == "--report") {
            const std::string* v = value("a path");
            if (!v) return std::nullopt;
            (a == "--data-dir" ? o.dataDir : a == "--content" ? o.contentDir : a == "--input" ? o.inputScript : o.report) = *v;
        } else if (a == "--platform") {
            const std::string* v = value("desktop, android or ios");
            if (!v) return std::nullopt;
            const auto kind = engine::platform::parse(*v);
            if (!kind) {
                error = "--platform needs desktop, android or ios, not '" + *v + "'";
                return std::nullopt;
            }
            o.platform = *kind;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--width" || a == "--height") {
            const std::string* v = value("a number of pixels");
            std::uint64_t n = 0;
            if (!v) return std::nullopt;
            if (!parseNumber(*v, n) || n < 64 || n > 16384) {
                error = a + " needs a number of pixels from 64 to 16384, not '" + *v + "'";
                return std::nullopt;
            }
            (a == "--width" ? o.width : o.height) = static_cast<int>(n);
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
