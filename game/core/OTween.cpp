/*
 * Creates a tween component, launches it at once or from a sequence that waits out the delay, and
 * then drives it from onFrame until it destroys itself. Progress is the clock time since launch,
 * not a sum of frame times, so a slow frame skips ahead and does not stretch the tween. The static
 * list gains an entry at creation, before any delay has passed, and loses it in onDestroy.
 */
#include "game/core/OTween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resets.h"
#include "engine/world/World.h"

namespace game {

std::vector<engine::Ref<OTween>> OTween::tweens;

namespace {
// Ids are unique for the whole run.
std::uint64_t lastTweenId = 0;

[[maybe_unused]] const bool registered = engine::resets::add("OTween", [] {
    OTween::tweens.clear();
    lastTweenId = 0;
});

constexpr std::size_t componentsOf(OTween::VariableType type) {
    return type == OTween::VariableType::Float ? 1 : type == OTween::VariableType::V2 ? 2 : 3;
}
}  // namespace

std::string OTween::ValueTo(engine::Entity& obj, EaseType ease, Value start, Value end, float duration, float delay,
                            engine::Name startCallBack, engine::Name updateCallBack, engine::Name endCallBack) {
    if (start.type != end.type) {
        engine::log::error("a tween on '" + obj.name() + "' from one kind of value to another starts nothing");
        return {};
    }
    auto* tween = obj.addComponent<OTween>();
    tween->target = &obj;
    tween->easeType = ease;
    tween->startValue = start.v;
    tween->endValue = end.v;
    tween->duration = duration;
    tween->delayToStart = delay;
    tween->startCallBack = startCallBack;
    tween->updateCallBack = updateCallBack;
    tween->endCallBack = endCallBack;
    tween->variableType = start.type;
    tween->id = "tween" + std::to_string(++lastTweenId);
    tweens.emplace_back(tween);
    // Without a delay, launch runs before ValueTo returns, so the caller does not have the id yet
    // when the start message is sent.
    if (delay > 0)
        tween->startSequence(tween->launchAfterDelay());
    else
        tween->launch();
    return tween->id;
}

engine::Sequence OTween::launchAfterDelay() {
    co_await engine::wait_seconds(delayToStart);
    launch();
}

void OTween::launch() {
    isStart = true;
    startTime = world().time().realtimeAsDouble();
    if (target && !startCallBack.empty()) target->sendMessage(startCallBack);
}

void OTween::onFrame() {
    if (!isStart) return;
    if (!target) {
        world().destroy(this);
        return;
    }
    const auto t = static_cast<float>(world().time().realtimeAsDouble() - startTime);
    // A duration of 0 fails this test on the first frame, so the tween goes straight to its end
    // value and ease never divides by 0.
    if (t < duration) {
        // Components the kind does not use stay 0. A linear float from 2 to 10 over 4 s gives 8 *
        // 1 / 4 + 2 = 4 after 1 s.
        std::array<float, 3> value{};
        for (std::size_t i = 0; i < componentsOf(variableType); ++i)
            value[i] = ease(easeType, t, startValue[i], endValue[i] - startValue[i], duration);
        sendUpdate(value);
        return;
    }
    // Sends the stored end value, not an eased one, so the last update is exact however late the
    // frame comes.
    sendUpdate(endValue);
    // Taken before the end message, because its handler may destroy this tween; the destroy below
    // then has to be skipped.
    const engine::Ref<OTween> self(this);
    if (target && !endCallBack.empty()) target->sendMessage(endCallBack);
    if (self) world().destroy(this);
}

void OTween::sendUpdate(const std::array<float, 3>& value) {
    if (!target || updateCallBack.empty()) return;
    if (variableType == VariableType::Float)
        target->sendMessage(updateCallBack, value[0]);
    else
        target->sendMessage(updateCallBack, engine::Vec3{value[0], value[1], value[2]});  // a 2-vector with z 0
}

void OTween::onDestroy() {
    // Also sweeps out entries whose tween is already gone.
    std::erase_if(tweens, [this](const engine::Ref<OTween>& t) { return !t || t.get() == this; });
}

}  // namespace game
