#pragma once
// The "top new games" button: opens a random game of the feed's list, or the maker's page of games when
// the feed has none to offer (nothing arrived, the link names no game, or it names this one).
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Get_Data_From_Server;

class Top_new_games : public engine::Component {
public:
    engine::Ref<Get_Data_From_Server> server_script;

    void onStart() override;
    void open_top_new_game();

    static void reflect(engine::TypeBuilder<Top_new_games>& t);
};

}  // namespace game
