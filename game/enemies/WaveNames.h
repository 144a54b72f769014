#pragma once
// The messages and delayed calls of the waves and the level's end, declared once.
#include <cstdint>
#include <string_view>

#include "engine/core/Name.h"
#include "engine/core/Trace.h"

namespace game::wave_names {

inline const engine::Name my_game_object{"my_game_object"};
inline const engine::Name Player_Voice_WaveEnd{"Player_Voice_WaveEnd"};
inline const engine::Name ShowBossHealthBar{"ShowBossHealthBar"};
inline const engine::Name make_controls_false{"make_controls_false"};
inline const engine::Name g_w_c{"g_w_c"};
inline const engine::Name game_ended{"game_ended"};
inline const engine::Name StartNewWave{"StartNewWave"};
inline const engine::Name SetEnemyTactics{"SetEnemyTactics"};
inline const engine::Name make_game_win{"make_game_win"};

// Both spawners tell the trace when a wave starts and when it is over, in the same words.
inline void traceWave(int index, std::string_view what) {
    engine::trace::event("wave", {{"index", static_cast<std::int64_t>(index)}, {"what", what}});
}

}  // namespace game::wave_names
