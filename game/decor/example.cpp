/*
 * Makes the material opaque red; an entity without a mesh renderer stays unchanged.
 */
#include "game/decor/example.h"

#include "engine/object/Entity.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void example::onCreate() {
    if (auto* rend = getComponent<engine::MeshRenderer>()) rend->material().color = {1, 0, 0, 1};
}

}  // namespace game
