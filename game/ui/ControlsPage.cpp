/*
 * Lets the player rebind actions. It spawns a row per entry of controlActions, and a clicked row
 * sends its index to select_action, which sets waiting_. While a row waits, onFrame polls for a
 * key and passes it to bind, which changes the live bindings, stores the change and reports it.
 * Rows and actions are matched by index alone, so the action list must keep its order while the
 * page lives.
 */
#include "game/ui/ControlsPage.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "game/input/ControlBindings.h"

namespace game {

namespace {
using engine::KeyDevice;

// The row buttons send this name, so it has to match the text under which reflect lists
// select_action.
const engine::Name selectAction("select_action");

void setText(const engine::Entity& row, const char* child, const std::string& text) {
    if (engine::Entity* e = row.findChild(child))
        if (auto* t = e->getComponent<engine::Text>()) t->text = text;
}

// The first key of a keyboard or a controller that went down this frame.
std::optional<engine::KeyCode> keyPressed(const engine::Input& input) {
    // Walks the enum in order, so of two keys pressed in the same frame the earlier enumerator
    // wins. Count is the end marker and is not tested.
    for (auto k = engine::KeyCode::None; k != engine::KeyCode::Count; k = static_cast<engine::KeyCode>(static_cast<int>(k) + 1))
        if (engine::deviceOf(k) != KeyDevice::Other && input.getKeyDown(k)) return k;
    return std::nullopt;
}

// Null means the target belongs to no listed action; bind then words its message without a label.
const ControlAction* actionOf(const engine::BindingTarget& target) {
    for (const ControlAction& a : controlActions())
        if (a.target == target) return &a;
    return nullptr;
}
}  // namespace

void ControlsPage::reflect(engine::TypeBuilder<ControlsPage>& t) {
    t.field("rowTemplate", &ControlsPage::rowTemplate)
        .field("page", &ControlsPage::page)
        .field("rows", &ControlsPage::rows)
        .field("rowHeight", &ControlsPage::rowHeight)
        .field("status", &ControlsPage::status)
        .field("rowColour", &ControlsPage::rowColour)
        .field("waitingColour", &ControlsPage::waitingColour)
        .method("open_page", &ControlsPage::open_page)
        .method("close_page", &ControlsPage::close_page)
        .method("select_action", &ControlsPage::select_action)
        .method("reset_to_defaults", &ControlsPage::reset_to_defaults);
}

void ControlsPage::onStart() {
    buildRows();
    showRows();
}

void ControlsPage::buildRows() {
    if (!rows) {
        engine::log::error("the controls page on " + entity().name() + " has no rows to fill");
        return;
    }
    const auto actions = controlActions();
    // The first failed spawn ends the loop, so rows_ has no gaps and rows_[i] stays the row of
    // actions[i].
    for (std::size_t i = 0; i < actions.size(); ++i) {
        engine::Entity* row = world().spawn(rowTemplate, rows.get());
        if (!row) {
            engine::log::error("the controls page cannot make its rows: " + world().lastSpawnError());
            return;
        }
        row->setName(std::string("row_") + actions[i].name);
        // With a rowHeight of 64 the rows sit at -32, -96 and -160: half a row down, then a full
        // row apart.
        if (auto* layout = row->getComponent<engine::RectLayout>())
            layout->anchoredPosition = {0, -rowHeight * (static_cast<float>(i) + 0.5f)};
        if (auto* button = row->getComponent<engine::Button>())
            button->onClickBindings.push_back({engine::Ref<engine::Entity>(&entity()), selectAction, static_cast<int>(i), false});
        setText(*row, "Label", actions[i].label);
        rows_.emplace_back(row);
    }
}

void ControlsPage::showRows() {
    const engine::InputBindings& bindings = world().input().bindings();
    const auto actions = controlActions();
    for (std::size_t i = 0; i < rows_.size() && i < actions.size(); ++i) {
        engine::Entity* row = rows_[i].get();
        if (!row) continue;
        const bool waiting = static_cast<int>(i) == waiting_;
        setText(*row, "Key", waiting ? "..." : shownKeys(bindings, actions[i], KeyDevice::Keyboard));
        setText(*row, "Pad", waiting ? "..." : shownKeys(bindings, actions[i], KeyDevice::Controller));
        if (auto* image = row->getComponent<engine::Image>()) image->color = waiting ? waitingColour : rowColour;
    }
}

void ControlsPage::say(const std::string& line) {
    if (status) status->text = line;
}

void ControlsPage::select_action(int index) {
    const auto actions = controlActions();
    if (index < 0 || static_cast<std::size_t>(index) >= actions.size()) {
        engine::log::error("the controls page has no action " + std::to_string(index));
        return;
    }
    // With row 2 waiting, a click on 2 gives -1 and clears the status line, while a click on 4
    // moves the wait to 4.
    waiting_ = waiting_ == index ? -1 : index;
    say(waiting_ < 0 ? "" : std::string("PRESS A KEY OR A CONTROLLER BUTTON FOR ") + actions[index].label);
    showRows();
}

void ControlsPage::onFrame() {
    // This component stays active while its page is hidden, so the page is checked too; otherwise
    // a key meant for something else could be bound.
    if (waiting_ < 0 || !page || !page->activeInHierarchy()) return;
    if (const auto key = keyPressed(world().input())) bind(*key);
}

void ControlsPage::bind(engine::KeyCode key) {
    // Needs waiting_ to be 0 or more, which onFrame ensures: -1 would turn into a huge index.
    const ControlAction& action = controlActions()[static_cast<std::size_t>(waiting_)];
    waiting_ = -1;
    engine::Input& input = world().input();
    // A copy, since the old keys are still needed after setBindings replaces the live table.
    const engine::InputBindings before = input.bindings();
    engine::InputBindings after = before;
    const auto other = after.rebind(action.target, key);
    input.setBindings(after);
    storeChangedBindings(world().prefs(), before, after);

    const KeyDevice device = engine::deviceOf(key);
    std::string line = std::string(action.label) + " IS NOW " + shownKeys(after, action, device);
    if (other) {
        const ControlAction* swapped = actionOf(*other);
        // If A held J and B held K, pressing K for A leaves B with J, a swap. If A had no key on
        // that device there is nothing to hand over, and B just loses K.
        const bool tookOld = swapped && !before.keysOf(action.target, device).empty();
        line += tookOld ? "; SWAPPED: " + std::string(swapped->label) + " IS NOW " + shownKeys(after, *swapped, device)
                        : "; " + std::string(swapped ? swapped->label : "ANOTHER CONTROL") + " NO LONGER HAS IT";
    }
    say(line);
    showRows();
}

void ControlsPage::reset_to_defaults() {
    waiting_ = -1;
    // Loading comes before forgetting, so an unreadable table leaves both the stored and the live
    // bindings as they are.
    const engine::InputBindings* defaults = engine::InputBindings::load(world().resources());
    if (!defaults) {
        say("THE DEFAULT CONTROLS CANNOT BE READ");
        return;
    }
    forgetStoredBindings(world().prefs());
    world().input().setBindings(*defaults);
    say("DEFAULT CONTROLS RESTORED");
    showRows();
}

void ControlsPage::open_page() {
    if (!page) {
        engine::log::error("the controls page on " + entity().name() + " has no page to open");
        return;
    }
    page->setActive(true);
    showRows();
}

void ControlsPage::close_page() {
    waiting_ = -1;
    say("");
    showRows();
    if (page) page->setActive(false);
}

}  // namespace game
