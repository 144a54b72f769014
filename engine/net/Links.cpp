/*
 * Checks links against a fixed set of rules and hands those that pass to the installed opener.
 * links::open() is the path through it: checkLink() returns a copy of the link or a reason, and a
 * refused link never reaches launch(). The opener is one process-wide object, which setOpener()
 * and the registered reset replace.
 */
#include "engine/net/Links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Resets.h"

extern char** environ;

namespace engine {

namespace {

constexpr std::array<std::string_view, 5> allowedSchemes = {"http", "https", "market", "itms-apps", "amzn"};

std::unique_ptr<LinkOpener>& current() {
    static std::unique_ptr<LinkOpener> opener = std::make_unique<RecordingLinkOpener>();
    return opener;
}

[[maybe_unused]] const bool registered =
    resets::add("link opener", [] { current() = std::make_unique<RecordingLinkOpener>(); });

}  // namespace

std::optional<std::string> checkLink(std::string_view link, std::string& error) {
    if (link.empty()) {
        error = "empty link";
        return std::nullopt;
    }
    if (link.front() == '-') {
        error = "a link may not start with '-'";
        return std::nullopt;
    }
    // Unsigned matters: as a negative signed char, a byte from 0x80 up would pass the c <= 0x20
    // test and get the wrong message.
    for (unsigned char c : link) {
        if (c <= 0x20 || c == 0x7f) {
            error = "a link may not hold spaces or control characters";
            return std::nullopt;
        }
        // Letters that look like others, invisible spaces and direction overrides would let a link show
        // one address and open another; a real address is written in ASCII (punycode, percent-escapes).
        if (c >= 0x80) {
            error = "a link may hold only ASCII characters";
            return std::nullopt;
        }
    }
    const std::size_t colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        error = "a link needs a scheme";
        return std::nullopt;
    }
    // Lowercased for the comparison only, so "HTTPS" matches "https" while the returned link keeps
    // its spelling.
    std::string scheme(link.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(allowedSchemes.begin(), allowedSchemes.end(), scheme) == allowedSchemes.end()) {
        error = "links of scheme '" + scheme + "' are not opened";
        return std::nullopt;
    }
    const std::string_view rest = link.substr(colon + 1);
    const bool web = scheme == "http" || scheme == "https";
    // A rest of "//" has size 2 and no host, and "///x" has a slash where the host should begin.
    // The size test comes before rest[2] is read.
    if (web && (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/')) {
        error = "a web link needs a host";
        return std::nullopt;
    }
    if (rest.empty()) {
        error = "a link needs more than its scheme";
        return std::nullopt;
    }
    return std::string(link);
}

bool SystemLinkOpener::launch(const std::string& link) {
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(link.c_str()), nullptr};
    pid_t pid = 0;
    // Searches PATH, and returns its error code rather than setting errno, hence strerror(rc).
    // Success means the program was started, not that the link opened.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        log::error("cannot start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    // Reaped when it exits, so opened links leave no zombies.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child exits, so EINTR tries again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

namespace links {

bool open(std::string_view link) {
    std::string error;
    const auto checked = checkLink(link, error);
    if (!checked) {
        log::warning("refused to open a link: " + error);
        return false;
    }
    return current()->launch(*checked);
}

void setOpener(std::unique_ptr<LinkOpener> opener) {
    // Null brings back the recorder, so current() always holds an opener and callers use it
    // unchecked. References from opener() or recording() end here.
    current() = opener ? std::move(opener) : std::make_unique<RecordingLinkOpener>();
}

LinkOpener& opener() { return *current(); }

RecordingLinkOpener* recording() { return dynamic_cast<RecordingLinkOpener*>(current().get()); }

}  // namespace links

}  // namespace engine
