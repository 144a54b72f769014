#pragma once
// The end of a level. Once the waves are won and no enemy is left it hides the controls and fades to
// black; the fader's "g_w_c" then reports the win. The player's failure reports the loss through the
// same end. Only the first end of a level counts.
#include <cstdint>
#include <optional>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Fade_Manager_F;

class GameManager : public engine::Component {
public:
    static bool is_game_ended;
    static std::int32_t total_enemies_killed;
    static std::int32_t level_start_count;
    static bool waves_completed;
    // The level's statics, as a fresh level has them (level_start_count counts on across levels).
    static void resetLevel();

    engine::Ref<Fade_Manager_F> fade_image;
    bool is_game_status = false;

    void g_w_c();
    void call_game_end();

    // How the level ended: true won, false lost; nothing while it runs.
    std::optional<bool> outcome() const { return outcome_; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<GameManager>& t);

private:
    bool playerHasFallen() const;
    void startFade();
    std::optional<bool> outcome_;
    // The waves can be won twice (a boss beaten in an earlier level wins them again): one fade a level.
    bool fadeStarted_ = false;
};

}  // namespace game
