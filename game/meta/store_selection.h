#pragma once
// The consumables store: power kills and medic packs bought with coins, each category in pages of offers.
// The same panel opens from the main menu and, inside a level, from an empty consumable button; there it
// holds the game still (time scale 0) while it is open.
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class store_selection : public engine::Component {
public:
    // The category tabs' highlights: index 1 is the power kills, any other the medic packs.
    std::vector<engine::Ref<engine::Entity>> btns_main;
    // The offer pages of each category; page 1 is the first.
    std::vector<engine::Ref<engine::Entity>> power_panels, medic_panels;
    bool is_game_play = false;  // open inside a level (a player exists)
    // The stored values at the last refresh, for showing; a purchase reads the store itself.
    int total_coins = 0, total_medi_pack = 0, total_power_pack = 0;

    static constexpr int powerCategory = 1;

    void button_item_clicked(int no);
    void open_power(int no);
    void open_medic(int no);
    void buy_medic_pack(engine::Ref<engine::Entity> button);
    void buy_power_pack(engine::Ref<engine::Entity> button);
    void back_pressed();
    // Re-reads the counts and the balance, and brings every label that shows them up to date.
    void refresh();

    void onActivate() override;
    void onDeactivate() override;
    static void reflect(engine::TypeBuilder<store_selection>& t);

private:
    void showCategory(int no);
    void showPage(std::vector<engine::Ref<engine::Entity>>& pages, int no, std::string_view category);
    void hideAllPages();
    void buy(const engine::Ref<engine::Entity>& button, const char* key);
};

}  // namespace game
