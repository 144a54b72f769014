#pragma once
// What the icon house ads share: their slots of pictures, names and links (slot 0 unused, 1..5 shown),
// filled from the feed's icons where one arrived, and one slot shown on their widgets.
#include <string>
#include <vector>

#include "game/promo/PromoPicture.h"

namespace engine {
class Image;
class Text;
class World;
}  // namespace engine

namespace game {

class Get_Data_From_Server;

// Slots shown by the rotating icon ads.
inline constexpr int shownIconSlots = 5;

struct PromoSlots {
    std::vector<PromoPicture>& images;
    std::vector<std::string>& names;
    std::vector<std::string>& links;

    // Every slot the feed has an icon for takes its icon, and its link and name where those arrived.
    void copyFrom(const Get_Data_From_Server& feed);
    // Shows slot k; false when a widget is missing. A slot the scene lacks shows nothing.
    bool show(int k, engine::Image* icon, engine::Text* name) const;
    const std::string& link(int k) const;
};

// Whether the house ads that need the network may show: the device is online, and the run has ads (a run
// without ads shows none of the game's own either).
bool promoOnline(engine::World& world);

}  // namespace game
