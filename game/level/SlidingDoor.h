#pragma once
// A door that slides open along one of its own axes (DoorHori: right, DoorVert: up) when its manager asks,
// stands open for waitTime seconds of game time and slides back to where it stood. Each movement is a
// value tween of easeTime seconds on the real-time clock. A request while the door moves or stands open
// is ignored: a second tween on a moving door would fight the first.
#include "engine/data/Reflect.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Easing.h"

namespace game {

class SlidingDoor : public engine::Component {
public:
    enum class Phase { Closed, Opening, Open, Closing };

    float translateValue = 0;
    float easeTime = 1;
    EaseType ease = EaseType::Linear;
    float waitTime = 1;
    engine::Vec3 StartlocalPos;  // closed, taken before the first frame
    engine::Vec3 endlocalPos;    // open, taken when the opening ends

    Phase phase() const { return phase_; }

    void OpenDoor();
    // The tween's callbacks.
    void UpdateOpenDoor(float value);
    void EndOpen();
    void UpdateCloseDoor(float value);
    void EndClose();

    void onStart() override;

    template <class T>
    static void reflectDoor(engine::TypeBuilder<T>& t) {
        t.field("translateValue", &SlidingDoor::translateValue)
            .field("easeTime", &SlidingDoor::easeTime, engine::atLeast(0.0))
            .field("ease", &SlidingDoor::ease)
            .field("waitTime", &SlidingDoor::waitTime, engine::atLeast(0.0))
            .method("OpenDoor", &SlidingDoor::OpenDoor)
            .method("UpdateOpenDoor", &SlidingDoor::UpdateOpenDoor)
            .method("EndOpen", &SlidingDoor::EndOpen)
            .method("UpdateCloseDoor", &SlidingDoor::UpdateCloseDoor)
            .method("EndClose", &SlidingDoor::EndClose);
    }

protected:
    explicit SlidingDoor(engine::Vec3 localAxis) : localAxis_(localAxis) {}

private:
    // The door's own axis in world orientation.
    engine::Vec3 axis() const;
    void playSound();
    engine::Sequence closeAfterWait();

    engine::Vec3 localAxis_;
    Phase phase_ = Phase::Closed;
};

class DoorHori : public SlidingDoor {
public:
    DoorHori() : SlidingDoor(engine::Vec3::right()) {}
    static void reflect(engine::TypeBuilder<DoorHori>& t) { reflectDoor(t); }
};

class DoorVert : public SlidingDoor {
public:
    DoorVert() : SlidingDoor(engine::Vec3::up()) {}
    static void reflect(engine::TypeBuilder<DoorVert>& t) { reflectDoor(t); }
};

}  // namespace game
