#pragma once
// Opening a link outside the game: the system browser or a store. Links come from downloaded feeds, so
// they are checked before anything runs: only http, https, market, itms-apps and amzn; ASCII only, with
// no control characters or spaces; nothing that an opener could read as an option. The opener runs without a shell.
// Until a frontend installs the system opener, links are only recorded (headless runs, tests).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The link, when it may be opened; otherwise nothing, with `error` saying why.
std::optional<std::string> checkLink(std::string_view link, std::string& error);

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Opens an already checked link; false (logged) when it could not be started.
    virtual bool launch(const std::string& link) = 0;
};

// Starts xdg-open with the link as its only argument, and reaps it when it exits.
class SystemLinkOpener : public LinkOpener {
public:
    bool launch(const std::string& link) override;
};

class RecordingLinkOpener : public LinkOpener {
public:
    bool launch(const std::string& link) override {
        opened.push_back(link);
        return true;
    }
    std::vector<std::string> opened;
};

namespace links {
// Checks and opens a link; false, with a log line, when it is refused or cannot be started.
bool open(std::string_view link);
void setOpener(std::unique_ptr<LinkOpener> opener);
LinkOpener& opener();
// The recording opener in use, or nullptr when another is installed.
RecordingLinkOpener* recording();
}  // namespace links

}  // namespace engine
