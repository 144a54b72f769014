#pragma once
// The process-wide table of store and web links: this game's store page, the maker's page of games and
// its privacy page. A `links` component in a scene fills it for the platform it names.
#include <string>

#include "engine/object/Component.h"

namespace engine {
class World;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class links : public engine::Component {
public:
    enum class plate_form { android = 0, amazon = 1 };

    static std::string rate_us_link;
    static std::string more_games_link;
    static std::string more_games_link1;  // empty until set: the maker's developer page of the settings
    static std::string privacy_link;      // empty until set: the maker's privacy page of the settings

    plate_form plate_form_is = plate_form::android;
    std::string android_app_link;
    std::string android_more_games;
    std::string ios_rate_app;  // App Store numeric ids
    std::string ios_more_app;
    std::string amazon_app_link;
    std::string amazon_more_games;

    void onCreate() override;
    void onStart() override;

    // The maker's page of games and privacy page, from the table or else the promotion settings.
    static std::string moreGamesPage(engine::World& world);
    static std::string privacyPage(engine::World& world);
    static void resetTable();

    static void reflect(engine::TypeBuilder<links>& t);

private:
    void apply(bool alsoSecondMoreGames);
};

}  // namespace game
