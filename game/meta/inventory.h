#pragma once
// One upgrade bar of a weapon's stat on the weapon panel: the stored level as a fill (five steps fill the
// bar), the next level's price and the button that buys it, hidden at the final level.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class inventory : public engine::Component {
public:
    // The stats a weapon's level is kept for; content and the stored keys spell them as named here.
    enum class stat { damage, zoom, stability, clipsize };
    static const char* statWord(stat s);

    stat inventory_name = stat::damage;
    int weapon_number = 1;
    int initial_value = 1;
    int final_value = 3;  // the highest level
    engine::Ref<engine::Text> upgrade_price_text;
    engine::Ref<engine::Entity> upgrade_btn, not_enough_coinobj;
    engine::Ref<engine::Image> bar_image;
    std::vector<int> upgrade_prices;  // by level
    std::string key;                  // "weapon_" + weapon_number + "_" + the stat's word
    int next_invent_no = 0;           // the level the next purchase sets

    void upgrade_pressed();

    void onCreate() override;
    void onActivate() override { show(); }
    static void reflect(engine::TypeBuilder<inventory>& t);

private:
    void show();
};

}  // namespace game
