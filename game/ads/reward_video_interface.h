#pragma once
// A reward button: it plays a rewarded video and, once the video has been watched to the end, either
// doubles the level's coins (result panel) or grants a fixed or random amount and shows a panel saying so.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class IngameGui;

class reward_video_interface : public engine::Component {
public:
    bool is_double_coins = false;
    bool is_any_panel_to_enable = false;
    bool random_coins_or_not = false;
    int how_much_coins_to_give = 10;
    int random_range_start = 0;
    int random_range_end = 10;  // random amounts stay below this
    engine::Ref<engine::Entity> panel_to_enable_for_reward;
    engine::Ref<engine::Text> coins_text;
    engine::Ref<IngameGui> ingameGUI_script;

    void double_coins_pressed();
    void panel_close_button();
    // The video's end: only a completed one pays.
    void rewardVideoDone(bool completed, const std::string& network);

    void onActivate() override;
    void onStart() override;
    static void reflect(engine::TypeBuilder<reward_video_interface>& t);

private:
    void showWhenVideoReady();
    int amountToGrant() const;
};

}  // namespace game
