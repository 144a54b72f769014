#pragma once
// A rating button that follows the answer to "do you like the game": after a no it reads "MORE GAMES" and
// opens the maker's page of games, otherwise it reads "RATE US" and opens this game's store page.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class rate_us_check : public engine::Component {
public:
    engine::Ref<engine::Text> text;  // the first text label among its children

    // The label and the click follow the stored answer; the rating question's answer redoes it.
    void refresh();
    void call_listner();

    void onActivate() override;
    static void reflect(engine::TypeBuilder<rate_us_check>& t);
};

}  // namespace game
