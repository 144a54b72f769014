/*
 * Does its whole job once, in onStart; no code here runs per frame, so changing colorStart later
 * has no effect by itself.
 */
#include "game/decor/HDRColorChange.h"

#include "engine/data/Reflect.h"
#include "engine/render/RenderSystem.h"
#include "engine/world/World.h"

namespace game {

void HDRColorChange::reflect(engine::TypeBuilder<HDRColorChange>& t) {
    t.field("colorStart", &HDRColorChange::colorStart).field("rend", &HDRColorChange::rend);
}

void HDRColorChange::onStart() {
    // An assigned renderer takes precedence over the one on this entity.
    if (!rend) rend = getComponent<engine::MeshRenderer>();
    if (!rend) return;
    engine::Material& m = rend->material();
    m.enableKeyword("_EMISSION");
    m.setColor("_EmissionColor", colorStart);
    rend->realtimeEmission = colorStart;
    engine::RenderSystem::of(world()).updateEnvironmentLighting();
}

}  // namespace game
