#include "game/player/PlayerCombat.h"

#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"

namespace game {

bool PlayerCombat::stop_Moving = false;

namespace {
[[maybe_unused]] const bool registered = engine::resets::add("PlayerCombat", [] { PlayerCombat::stop_Moving = false; });
}  // namespace

void PlayerCombat::reflect(engine::TypeBuilder<PlayerCombat>& t) {
    t.method("Prespawn_Magic", &PlayerCombat::Prespawn_Magic)
        .method("Draw_Magic", &PlayerCombat::Draw_Magic)
        .method("Set_Trail_off", &PlayerCombat::Set_Trail_off)
        .method("ShowSwordTrail", &PlayerCombat::ShowSwordTrail)
        .method("Disable_Trails", &PlayerCombat::Disable_Trails)
        .method("Draw_Sword", &PlayerCombat::Draw_Sword)
        .method("Undraw_Sword", &PlayerCombat::Undraw_Sword)
        .method("undraw", &PlayerCombat::undraw)
        .method("showNinaParticles", &PlayerCombat::showNinaParticles);
}

}  // namespace game
