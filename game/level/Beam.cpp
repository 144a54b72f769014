/*
 * Fades parts out by lowering the alpha of each captured renderer colour, one step per frame in a
 * sequence that each Beam runs on its own. BeamController holds the list of parts, hands every
 * worn one its length and starts it. The colour must have been captured in onStart, since a Beam
 * without an entry in EffectMaterials has nothing to fade.
 */
#include "game/level/Beam.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/world/World.h"

namespace game {

namespace {
// The last value set: a little past whole, so nothing of the part is left drawn.
constexpr float gone = 1.01f;

// A part not worn (a helmet) has nothing to dissolve.
bool worn(const engine::Ref<Beam>& part) { return part && part->isActiveAndEnabled(); }
}  // namespace

void Beam::EffectMaterial::setDisintegrateAmount(float amount) {
    if (!renderer) return;
    engine::Color c = base;
    // Scaled from the captured base and not from the current colour, so repeated calls do not
    // compound: a base alpha of 0.8 at amount 0.25 gives 0.6.
    c.a = base.a * std::clamp(1 - amount, 0.0f, 1.0f);
    renderer->color = c;
    renderer->setEnabled(amount < 1);
}

void Beam::reflect(engine::TypeBuilder<Beam>& t) {
    t.field("EffectSource", &Beam::EffectSource)
        .field("EffectSound", &Beam::EffectSound)
        .field("SourceRenderer", &Beam::SourceRenderer)
        .field("EffectLength", &Beam::EffectLength, engine::atLeast(0.0));
}

void Beam::onStart() {
    if (!SourceRenderer) SourceRenderer = getComponent<engine::MeshRenderer>();
    if (SourceRenderer) EffectMaterials.push_back({SourceRenderer, SourceRenderer->color});
}

void Beam::Dissolve(bool destroy) { startSequence(dissolve(destroy)); }

float Beam::dissolveLength() const { return EffectSource && EffectSound ? EffectSound->length() : EffectLength; }

void Beam::setAmount(float amount) {
    for (EffectMaterial& m : EffectMaterials) m.setDisintegrateAmount(amount);
}

engine::Sequence Beam::dissolve(bool destroy) {
    // A playable sound's length replaces the one set by the caller. With a length of 0 the loop is
    // skipped, so nothing divides by zero and the part vanishes at once.
    EffectLength = dissolveLength();
    if (EffectSource && EffectSound) EffectSource->playOneShot(EffectSound);
    for (float left = EffectLength; left > 0; left -= world().time().deltaTime()) {
        setAmount(1 - left / EffectLength);
        co_await engine::next_frame();
    }
    setAmount(gone);
    if (destroy) entity().destroy();
}

void BeamController::reflect(engine::TypeBuilder<BeamController>& t) {
    t.field("BeamObjects", &BeamController::BeamObjects).method("BeamOut", &BeamController::BeamOut);
}

void BeamController::onStart() {
    // A list that already has entries is kept as it is; the search runs only for an empty one.
    if (!BeamObjects.empty()) return;
    for (Beam* part : entity().getComponentsInChildren<Beam>(true)) BeamObjects.emplace_back(part);
}

void BeamController::BeamOut(bool Destroy) {
    for (const auto& part : BeamObjects) {
        if (!worn(part)) continue;
        // Must be set before Dissolve, whose sequence reads it. A part with its own sound still
        // takes the sound's length.
        part->EffectLength = dissolveSeconds;
        part->Dissolve(Destroy);
    }
}

float BeamController::dissolveLength() const {
    float longest = 0;
    // Parts of 2 and 3.5 seconds give 3.5; with no worn part the result is 0.
    for (const auto& part : BeamObjects)
        if (worn(part)) longest = std::max(longest, part->dissolveLength());
    return longest;
}

}  // namespace game
