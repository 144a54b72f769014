#pragma once
// Content copies for runs against a promotion server, made by tools/promo_server/point_content.py as a
// person trying the feed makes them (its README).
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "RunShell.h"

namespace testing_support {

// A copy of the content at `folder`/content whose feed downloads from the server at `base` (empty: the
// feed as it ships, with no server). Without `networkAds` no network has an interstitial ready and
// network banners are off, so the house interstitial shows, whole, where the game asks for one.
inline std::string promoContent(const std::filesystem::path& folder, const std::string& base, bool networkAds) {
    const std::filesystem::path copy = folder / "content";
    std::string line = std::string("python3 '") + VEXTRAL_SOURCE_DIR + "/tools/promo_server/point_content.py' '" + copy.string() +
                       "' --content '" + VEXTRAL_CONTENT_DIR + "' --account demo";
    if (!base.empty()) line += " --server " + base;
    if (!networkAds) line += " --no-network-ads";
    const RunResult r = runShell(line + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return copy.string();
}

}  // namespace testing_support
