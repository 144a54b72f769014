#pragma once
// A vertical look driven by the input axis "Mouse Y", slower while "Aim" is held, kept within a pitch
// range; weapon events kick it up.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class camerarotate : public engine::Component {
public:
    float sensitivityY = 6;
    float minimumY = -70;
    float maximumY = 70;
    float rotationY = 0;  // degrees up
    float aimSens = 2;
    float normalSens = 6;
    float speed = 1;
    float smooth = 0.5f;

    // Raises the view; the range holds it again from the next frame.
    void dorecoil(float recoil);

    void onFrame() override;
    static void reflect(engine::TypeBuilder<camerarotate>& t);
};

}  // namespace game
