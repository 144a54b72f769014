#pragma once
// The promotion configuration asset "PromoSettings": where the feed downloads from and the pages the house
// ads open. Every address is empty by default: the feed then makes no request and the house ads show the
// pictures and links of their scenes. Tests and a person trying the feed point it at a server.
#include <string>

namespace engine {
struct HttpLimits;
class World;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

struct PromoSettings {
    std::string local_accounts_server;   // e.g. "http://127.0.0.1:8765/local"
    std::string global_accounts_server;  // e.g. "http://127.0.0.1:8765/global"
    std::string geolocation_service;     // "/json/" is appended
    std::string account_code;            // path code of the account whose icon set is fetched
    bool account_on_global_server = false;
    std::string package_id;              // this game's own store id: it is never promoted to itself
    std::string sponsored_privacy_page;  // privacy page of the house interstitial's ad partner
    std::string social_page;             // the static promotion's sponsored button
    std::string developer_page;          // the maker's page of games (`more_games_link1` until a `links` runs)
    std::string privacy_page;            // the maker's privacy page
    float timeout_seconds = 20;
    float stall_seconds = 8;             // a download that brings almost nothing for this long fails
    int max_list_bytes = 64 * 1024;
    int max_image_bytes = 2 * 1024 * 1024;

    engine::HttpLimits limits(int maxBytes) const;

    static constexpr const char* assetName = "PromoSettings";
    static void reflect(engine::TypeBuilder<PromoSettings>& t);
};

// The world's promotion settings; all empty when the content has no such asset.
const PromoSettings& promoSettings(engine::World& world);

}  // namespace game
