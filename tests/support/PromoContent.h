#pragma once
// Content copies for runs against a promotion server: the PromoSettings asset naming it, and the ad
// networks without their ads where a test needs the house interstitial to show (and to show whole: no
// network banner over its foot).
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ContentCopy.h"

namespace testing_support {

// The asset at `file` of a content copy, read (its comments dropped), changed by `edit` and written back.
template <class Edit>
void editAsset(const std::filesystem::path& content, const std::string& file, Edit edit) {
    std::ifstream in(content / file);
    nlohmann::json asset = nlohmann::json::parse(in, nullptr, false, true);
    ASSERT_FALSE(asset.is_discarded()) << file << " is not JSON";
    edit(asset["fields"]);
    std::ofstream(content / file, std::ios::trunc) << asset.dump(2) << "\n";
}

// A copy of the content in `folder` whose feed downloads from the server at `base` (as
// tools/promo_server/README.md says to set it); empty `base` keeps the asset as it ships. Without
// `networkAds` no network has an interstitial ready and network banners are off.
inline std::string promoContent(const std::filesystem::path& folder, const std::string& base, bool networkAds) {
    const std::string content = contentWith(folder, "assets/PromoSettings.json", [](std::string&) {});
    if (!base.empty())
        editAsset(content, "assets/PromoSettings.json", [&](nlohmann::json& f) {
            f["local_accounts_server"] = base + "/local";
            f["global_accounts_server"] = base + "/global";
            f["geolocation_service"] = base + "/geo";
            f["account_code"] = "demo";
            f["package_id"] = "com.maker.vextral";
        });
    if (!networkAds)
        editAsset(content, "assets/AdSettings.json", [](nlohmann::json& f) {
            f["networkBanners"] = false;
            for (nlohmann::json& network : f["networks"]) network["interstitialReady"] = false;
        });
    return content;
}

}  // namespace testing_support
