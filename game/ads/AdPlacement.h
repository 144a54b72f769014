#pragma once
// The game's side of ad placement, shared by the level's start (game_starter) and the in-game interface
// (IngameGui): the banner at the bottom, and interstitials by a network's key, with or without the
// release-date and country gates.
#include <string_view>

#include "engine/core/Handle.h"

namespace engine {
class Entity;
class World;
}  // namespace engine

namespace game {
class custom_banner_timer;
}

namespace game::ad_placement {

void Show_Banner(engine::World& world);
// Closes the house banner of `owner` (see houseBanner), then hides the network banner in every case.
void Hide_Banner(engine::Entity& owner, engine::Ref<custom_banner_timer>& banner_script);
// The house banner `banner_script` names; when it names none, the one on the entity tagged
// "custom_banner_timer", remembered there. Null, with log lines saying what is missing, when there is none.
custom_banner_timer* houseBanner(engine::Entity& owner, engine::Ref<custom_banner_timer>& banner_script);
// A development log line: an error in development builds, plain otherwise.
void developmentLog(std::string_view text);
// An interstitial of the key's network, or of any network for any other key; no callback.
void show_ad_without_date_checker(engine::World& world, std::string_view key);
// The same, only once the release gate is open and the country rule does not hold it back.
void show_ad_with_date_checker(engine::World& world, std::string_view key);
// Past `untillWhichLevel` any network's interstitial; up to it the key's network when it has one ready,
// else the house interstitial. An unknown key shows nothing.
void show_ad_network_specific(engine::World& world, std::string_view key, int untillWhichLevel);
// The same as a named call, whose one argument carries both: "<network key>,<last level>", e.g. "admob,5".
// A request of another shape shows nothing and logs an error naming `caller`.
void show_ad_network_specific(engine::Entity& caller, std::string_view request);

}  // namespace game::ad_placement
