#pragma once
// The fly-over air strike: it lines up 50 metres behind the player along its own forward axis, waits
// 1.5 s of game time, then flies over the player towards a point 150 metres past it at up to 120 m/s,
// calling "die_with_air_strike" on every enemy soldier 0.1 s apart as it comes. It is gone 8 s after it
// started, whatever happened.
#include "engine/core/Handle.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Entity;
}

namespace game {

class air_strike_movement : public engine::Component {
public:
    engine::Ref<engine::Entity> player_trans;
    engine::Vec3 start_pos, final_pos;
    bool can_move = false;
    bool call_destruction = false;

    static constexpr float speed = 120;
    static constexpr float behind = 50, beyond = 150;
    static constexpr float waitBeforeFlight = 1.5f;
    static constexpr float lifeTime = 8;
    static constexpr float messageGap = 0.1f;

    void onStart() override;
    void onFrame() override;

private:
    engine::Sequence takeOffLater();
    engine::Sequence strikeTheSoldiers();
};

}  // namespace game
