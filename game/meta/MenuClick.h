#pragma once
// The menus' button sound: every press of a menu button tells the main camera, whose sound player clicks.
namespace engine {
class World;
}  // namespace engine

namespace game {

void menuClick(engine::World& world);

}  // namespace game
