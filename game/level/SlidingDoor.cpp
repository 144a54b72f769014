/*
 * Runs the door through a cycle of four phases, where the end of one step starts the next. OTween
 * drives the movements by calling the Update and End methods by name, and a sequence does the
 * waiting in between. Each position is the fixed start of the movement plus the tweened value, so
 * errors do not build up from frame to frame.
 */
#include "game/level/SlidingDoor.h"

#include "engine/audio/AudioSource.h"
#include "engine/world/World.h"
#include "game/core/OTween.h"
#include "game/level/HazardNames.h"

namespace game {

namespace hn = hazard_names;

void SlidingDoor::onStart() { StartlocalPos = transform().localPosition(); }

engine::Vec3 SlidingDoor::axis() const { return transform().rotation() * localAxis_; }

void SlidingDoor::playSound() {
    if (auto* source = getComponent<engine::AudioSource>()) source->play();
}

void SlidingDoor::OpenDoor() {
    if (phase_ != Phase::Closed) return;
    phase_ = Phase::Opening;
    OTween::ValueTo(entity(), ease, 0.0f, -translateValue, easeTime, 0, hn::StartOpen, hn::UpdateOpenDoor, hn::EndOpen);
    playSound();
}

void SlidingDoor::UpdateOpenDoor(float value) { transform().setLocalPosition(StartlocalPos + axis() * value); }

void SlidingDoor::EndOpen() {
    endlocalPos = transform().localPosition();
    phase_ = Phase::Open;
    startSequence(closeAfterWait());
}

engine::Sequence SlidingDoor::closeAfterWait() {
    co_await engine::wait_seconds(waitTime);
    phase_ = Phase::Closing;
    // The sign is the reverse of the opening's: with a translateValue of 3 the door first travels
    // -3 along its axis, then +3 from where it stood open.
    OTween::ValueTo(entity(), ease, 0.0f, translateValue, easeTime, 0, hn::StartClose, hn::UpdateCloseDoor, hn::EndClose);
    playSound();
}

void SlidingDoor::UpdateCloseDoor(float value) { transform().setLocalPosition(endlocalPos + axis() * value); }

// The two travels added may miss the start by a rounding step: the closed door stands exactly where it did.
void SlidingDoor::EndClose() {
    transform().setLocalPosition(StartlocalPos);
    phase_ = Phase::Closed;
}

}  // namespace game
