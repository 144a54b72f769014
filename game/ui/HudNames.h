#pragma once
// The tags and messages of the in-game interface and the level's results, declared once; those it shares
// with the menus (the loading panel's, the click and the toggles' icons) are game/core/Names.h's.
#include "engine/core/Name.h"

namespace game::hud_names {

namespace tags {
inline const engine::Name store_item_controller{"store_item_controller"};
inline const engine::Name Time_Controller{"Time_Controller"};
inline const engine::Name Time_Controller_sword{"Time_Controller_sword"};
}  // namespace tags

// Sent by the interface.
inline const engine::Name StartCurrent{"StartCurrent"};
inline const engine::Name Start_Work{"Start_Work"};
inline const engine::Name DisableAnimationCamera{"DisableAnimationCamera"};

// The scene the home and next buttons return to.
inline constexpr const char* main_menu_scene = "main_menu";

}  // namespace game::hud_names
