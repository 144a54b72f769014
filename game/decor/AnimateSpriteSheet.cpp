#include "game/decor/AnimateSpriteSheet.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/world/World.h"

namespace game {

void AnimateSpriteSheet::reflect(engine::TypeBuilder<AnimateSpriteSheet>& t) {
    // A sheet needs at least one cell and a positive rate: the wait between cells divides by it.
    t.field("Columns", &AnimateSpriteSheet::Columns, engine::atLeast(1))
        .field("Rows", &AnimateSpriteSheet::Rows, engine::atLeast(1))
        .field("FramesPerSecond", &AnimateSpriteSheet::FramesPerSecond, engine::atLeast(0.001))
        .field("RunOnce", &AnimateSpriteSheet::RunOnce);
}

// The material is set up at creation rather than before the first frame: the first activation, which
// starts playing, comes before that.
void AnimateSpriteSheet::onCreate() {
    auto* rend = getComponent<engine::MeshRenderer>();
    if (!rend) {
        engine::log::error("AnimateSpriteSheet on '" + entity().name() + "' has no MeshRenderer to play on");
        return;
    }
    rend_ = rend;
    materialCopy = &rend->material();
    materialCopy->setTextureScale("_MainTex", {1.0f / static_cast<float>(Columns), 1.0f / static_cast<float>(Rows)});
}

void AnimateSpriteSheet::onActivate() {
    if (rend_) startSequence(play());
}

engine::Sequence AnimateSpriteSheet::play() {
    const float columns = static_cast<float>(Columns), rows = static_cast<float>(Rows);
    do {
        for (int i = Rows - 1; i >= 0; --i)
            for (int j = 0; j < Columns; ++j) {
                if (!rend_) co_return;  // the renderer, and with it the copy, is gone
                materialCopy->setTextureOffset("_MainTex", {static_cast<float>(j) / columns, static_cast<float>(i) / rows});
                co_await engine::wait_seconds(1.0f / FramesPerSecond);
            }
    } while (!RunOnce);
}

}  // namespace game
