#pragma once
// The controls page of the main menu's settings: a row per action with its keys and controller buttons.
// Clicking a row waits for the next key or controller button, which then drives that action alone among
// its device's keys; an action that held that key before takes the row's old key instead (a swap), and the
// status line says so. Every change is stored at once; RESET TO DEFAULTS forgets the stored bindings and
// plays the content's table again. It sits on an entity that stays active, so its page opens by a
// message to it.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/Color.h"
#include "engine/input/KeyCode.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class ControlsPage : public engine::Component {
public:
    // A row: a button with "Label", "Key" and "Pad" texts; laid top down under `rows`, `rowHeight` apart.
    std::string rowTemplate = "ControlsRow";
    engine::Ref<engine::Entity> page;  // what opens and closes
    engine::Ref<engine::Entity> rows;
    float rowHeight = 64;
    engine::Ref<engine::Text> status;
    engine::Color rowColour{0.16f, 0.16f, 0.22f, 1};
    engine::Color waitingColour{0.95f, 0.55f, 0.1f, 1};

    void open_page();
    // Closing stops waiting for a key.
    void close_page();
    // Starts waiting for the row's key; the waiting row clicked again stops waiting.
    void select_action(int index);
    void reset_to_defaults();

    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<ControlsPage>& t);

    int waitingRow() const { return waiting_; }

private:
    void buildRows();
    void showRows();
    void bind(engine::KeyCode key);
    void say(const std::string& line);

    std::vector<engine::Ref<engine::Entity>> rows_;
    int waiting_ = -1;
};

}  // namespace game
