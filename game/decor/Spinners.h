#pragma once
// Props that turn about one of their own axes: `rotate` (by an axis named in text), `rotation` (about z)
// and `SimpleRotate` (about y).
#include <string>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class rotate : public engine::Component {
public:
    // "y" turns by speed degrees every frame, whatever the frame time; "x", "z", "-x" and "-z" by speed
    // degrees a second; any other text turns nothing.
    std::string rotate_along = "y";
    float speed = 10;

    void onFrame() override;
    static void reflect(engine::TypeBuilder<rotate>& t);
};

class rotation : public engine::Component {
public:
    int speed = 0;  // degrees a second about z

    void onFrame() override;
    static void reflect(engine::TypeBuilder<rotation>& t);
};

class SimpleRotate : public engine::Component {
public:
    float DegPerSec = 90;  // about y

    void onFrame() override;
    static void reflect(engine::TypeBuilder<SimpleRotate>& t);
};

}  // namespace game
