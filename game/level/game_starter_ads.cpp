// The ad requests of the level's start that scene controls may make by name.
#include "game/level/game_starter.h"

#include "engine/world/World.h"
#include "game/ads/AdPlacement.h"
#include "game/promo/custom_banner_timer.h"

namespace game {

void game_starter::Show_Banner() { ad_placement::Show_Banner(world()); }
void game_starter::Hide_Banner() { ad_placement::Hide_Banner(entity(), banner_script); }
void game_starter::show_ad_without_date_checker(std::string key) { ad_placement::show_ad_without_date_checker(world(), key); }
void game_starter::show_ad_with_date_checker(std::string key) { ad_placement::show_ad_with_date_checker(world(), key); }
void game_starter::show_ad_network_specific(std::string request) { ad_placement::show_ad_network_specific(entity(), request); }

}  // namespace game
