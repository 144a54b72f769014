#pragma once
// What the menus and the levels share: the selected level (in memory only) and views of the stored
// selections and unlocks.
#include "game/meta/Singleton.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class game_data : public Singleton<game_data> {
public:
    int level_no = 1;

    static game_data& Instance() { return *mInstance(); }
    static game_data& Instance(engine::World& world) { return *mInstance(world); }

    int ist_weapon_no();
    void set_ist_weapon_no(int n);
    int ist_character_no();
    void set_ist_character_no(int n);
    int levels_unlocked();
    void set_levels_unlocked(int n);

    static void reflect(engine::TypeBuilder<game_data>& t);
};

}  // namespace game
