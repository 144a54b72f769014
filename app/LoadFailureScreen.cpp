/*
 * Replaces a scene that failed to load with a full-screen message built from the world's own UI
 * components. The existing root entities are switched off and time is stopped, then a new canvas
 * gets a backdrop and one text entity per line. The failure reason is wrapped first, because the
 * number of lines sets where the first one stands.
 */
#include "app/LoadFailureScreen.h"

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"

namespace app {

namespace {
// The reason in lines short enough for the screen, broken at spaces where there are any.
std::vector<std::string> linesOf(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(at + width, text.size());
        // Searching from the limit itself lets a full-width line end just before a space: "abc
        // def" at width 3 gives "abc" and "def". A space must lie beyond the line's start, or the
        // line would be empty and the loop would not advance.
        if (end < text.size())
            if (const std::size_t space = text.rfind(' ', end); space != std::string::npos && space > at) end = space;
        lines.push_back(text.substr(at, end - at));
        at = end;
        while (at < text.size() && text[at] == ' ') ++at;
    }
    return lines;
}

engine::Entity* panel(engine::World& world, engine::Entity* parent, const char* name) {
    engine::Entity* e = world.createEntity(name, parent);
    auto* rect = e->addComponent<engine::RectLayout>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return e;
}
}  // namespace

void showLoadFailure(engine::World& world) {
    // Walks a copy of the root list, and runs before the message's own root exists, so that one
    // stays active.
    for (engine::Entity* root : std::vector<engine::Entity*>(world.roots())) root->setActive(false);
    world.time().setTimeScale(0);
    engine::Entity* screen = world.createEntity("LoadFailure");
    screen->addComponent<engine::Canvas>()->sortingOrder = 1000;
    auto* backdrop = panel(world, screen, "Backdrop")->addComponent<engine::Image>();
    backdrop->color = {0.08f, 0.06f, 0.06f, 1};
    std::vector<std::string> lines = {"The game's content is broken"};
    for (const std::string& line : linesOf(world.loadFailure(), 70)) lines.push_back(line);
    // Three lines give a top of 90, so the rows stand at 90, 30 and -30.
    const float top = 60.0f * static_cast<float>(lines.size()) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        engine::Entity* e = world.createEntity("Line", screen);
        auto* rect = e->addComponent<engine::RectLayout>();
        rect->sizeDelta = {1800, 56};
        rect->anchoredPosition = {0, top - 60.0f * static_cast<float>(i)};
        auto* label = e->addComponent<engine::Text>();
        label->text = lines[i];
        label->fontSize = i == 0 ? 48 : 32;
        label->bold = i == 0;
        label->color = {0.95f, 0.9f, 0.85f, 1};
    }
}

}  // namespace app
