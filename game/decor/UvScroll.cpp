/*
 * Sets the texture offset from the total clock time, so no offset is accumulated: at speed 0.5 and
 * 4 s it is -2.
 */
#include "game/decor/UvScroll.h"

#include "engine/data/Reflect.h"
#include "engine/world/World.h"

namespace game {

void UvScroll::reflect(engine::TypeBuilder<UvScroll>& t) {
    t.field("scrollSpeed_u", &UvScroll::scrollSpeed_u).field("scrollSpeed_v", &UvScroll::scrollSpeed_v).field("rend", &UvScroll::rend);
}

// Replaces whatever renderer the field held before.
void UvScroll::onStart() { rend = getComponent<engine::MeshRenderer>(); }

void UvScroll::onFrame() {
    if (!rend) return;
    const float t = world().time().time();
    rend->material().setTextureOffset("_MainTex", {-t * scrollSpeed_u, -t * scrollSpeed_v});
}

}  // namespace game
