/*
 * Keeps slider, store and mirror equal by passing both directions through refresh, which reads the
 * store back after a write.
 */
#include "game/audio/VolumeSlider.h"

#include <algorithm>

#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Widgets.h"
#include "game/meta/SavedKeys.h"

namespace game {

void VolumeSlider::refresh() {
    const float value = keys::readOrCreate(world().prefs(), key_, 0.5f);
    // Silent update, so refresh does not trigger on_slider_change again.
    if (sen_slider) sen_slider->setValueWithoutNotify(value);
    mirror_ = value;
}

void VolumeSlider::on_slider_change() {
    if (!sen_slider) return;
    world().prefs().setFloat(key_, std::clamp(sen_slider->value(), 0.0f, 1.0f));
    refresh();
}

}  // namespace game
