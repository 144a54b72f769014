#pragma once
// Short scripted sequences scenes use to try things out: a health bar run down in steps, a rotation
// allowed on another entity, a spinner on request, a copy spawned every 3 s one unit higher, and a prop
// that shakes sideways on request.
#include "engine/core/Handle.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class tester : public engine::Component {
public:
    int health = 0;
    engine::Ref<engine::Entity> health_bar_obj;

    void onStart() override;
    static void reflect(engine::TypeBuilder<tester>& t);

private:
    engine::Sequence runDown();
};

class tester1 : public engine::Component {
public:
    engine::Ref<engine::Entity> player1;
    engine::Ref<engine::Entity> player2;

    void onStart() override;
    static void reflect(engine::TypeBuilder<tester1>& t);
};

class testing : public engine::Component {
public:
    bool can_rotate = false;
    engine::Ref<engine::Entity> obj;
    float y_pos = 0;

    void allow_rotate();
    void disallow_rotate();

    void onFrame() override;
    static void reflect(engine::TypeBuilder<testing>& t);
};

class testing_ins : public engine::Component {
public:
    engine::TemplateRef obj;
    float y_pos = 0;

    void onStart() override;
    static void reflect(engine::TypeBuilder<testing_ins>& t);

private:
    engine::Sequence spawnForever();
};

class testing1 : public engine::Component {
public:
    float intial_x = 0;
    float start_x = 0;
    float final_x = 0;
    bool flag_reached = false;
    engine::Vec3 start;
    engine::Vec3 end;
    bool can_vibrate = false;

    void allow_vibrate();
    void disallow_vib();

    void onStart() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<testing1>& t);
};

}  // namespace game
