#include "game/player/PlayerCombat.h"

#include "engine/core/Resets.h"

namespace game {

bool PlayerCombat::stop_Moving = false;

namespace {
[[maybe_unused]] const bool registered = engine::resets::add("PlayerCombat", [] { PlayerCombat::stop_Moving = false; });
}  // namespace

}  // namespace game
