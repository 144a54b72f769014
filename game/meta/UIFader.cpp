/*
 * Runs an image's alpha from one end to the other in a sequence that Fade starts and that advances
 * once per frame.
 */
#include "game/meta/UIFader.h"

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"

namespace game {

void UIFader::reflect(engine::TypeBuilder<UIFader>& t) { t.field("img", &UIFader::img); }

void UIFader::Fade(FADE direction, float duration, float delay) {
    if (img) startSequence(fade(direction, duration, delay));
}

engine::Sequence UIFader::fade(FADE direction, float duration, float delay) {
    co_await engine::wait_seconds(delay);
    const float from = direction == FADE::FadeIn ? 1.0f : 0.0f;
    const float to = 1.0f - from;
    if (!img) co_return;
    img->setEnabled(true);
    img->color.a = from;
    for (float t = 0; t < 1;) {
        co_await engine::next_frame();
        // t is the finished share: over 2 s, a 0.5 s frame adds 0.25. A duration of zero or less
        // finishes in one frame.
        t += duration > 0 ? world().time().deltaTime() / duration : 1.0f;
        // Checked after each wait, since the image may be gone by then.
        if (!img) co_return;
        img->color.a = engine::mathf::lerp(from, to, t);
    }
    img->color.a = to;
    if (direction == FADE::FadeIn) img->setEnabled(false);
}

}  // namespace game
