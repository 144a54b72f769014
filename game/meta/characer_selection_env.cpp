/*
 * Switches the preview models so that at most one is active: showing a character first hides the
 * whole list, then activates the model asked for.
 */
#include "game/meta/characer_selection_env.h"

#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"

namespace game {

void characer_selection_env::reflect(engine::TypeBuilder<characer_selection_env>& t) {
    t.field("characters", &characer_selection_env::characters)
        .method("show_character", &characer_selection_env::show_character)
        .method("hide_all", &characer_selection_env::hide_all);
}

void characer_selection_env::show_character(int n) {
    hide_all();
    // With three entries, 1 and 2 are accepted; 0, 3 or an empty reference leaves the stage
    // without a model.
    if (n > 0 && n < static_cast<int>(characters.size()) && characters[static_cast<std::size_t>(n)])
        characters[static_cast<std::size_t>(n)]->setActive(true);
}

void characer_selection_env::hide_all() {
    for (const auto& model : characters)
        if (model) model->setActive(false);
}

}  // namespace game
