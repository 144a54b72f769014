/*
 * Handles a body entering the volume in two separate steps: a level reload when its tag matches a
 * set flag, then the taking of the body itself. Units are killed through their HealthSystem, while
 * other things are destroyed outright.
 */
#include "game/level/KillBox.h"

#include "engine/data/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/World.h"
#include "game/core/HealthSystem.h"
#include "game/core/Names.h"
#include "game/meta/UIManager.h"

namespace game {

namespace {
constexpr float fadeSeconds = 0.7f;

// The entity that fell in: the one whose body the shape belongs to.
engine::Entity& bodyOf(engine::Collider& shape) {
    // Shapes may sit on a child entity, while the tag and the HealthSystem are looked up on the
    // entity that holds the body.
    auto* rb = shape.entity().getComponentInParent<engine::Rigidbody>();
    return rb ? rb->entity() : shape.entity();
}
}  // namespace

void KillBox::reflect(engine::TypeBuilder<KillBox>& t) {
    t.field("RestartOnPlayerKill", &KillBox::RestartOnPlayerKill).field("RestartOnEnemyKill", &KillBox::RestartOnEnemyKill);
}

void KillBox::onTriggerEnter(engine::Collider& other) {
    engine::Entity& body = bodyOf(other);
    if ((RestartOnPlayerKill && body.compareTag(tags::Player)) || (RestartOnEnemyKill && body.compareTag(tags::Enemy))) {
        // One reload is enough: a later arrival, or a second shape of the same body, finds the
        // flag set and starts no other.
        if (!restarting_) startSequence(restartLevel());
        restarting_ = true;
    }
    take(body);
}

void KillBox::take(engine::Entity& body) {
    auto* health = body.getComponent<HealthSystem>();
    const bool unit = body.compareTag(tags::Player) || body.compareTag(tags::Enemy);
    if (!unit || !health) {
        body.destroy();
        return;
    }
    // Held where it fell, out of sight, while its death plays out.
    if (auto* rb = body.getComponent<engine::Rigidbody>()) {
        // Gravity off alone would leave the body drifting on at its falling speed, so the velocity
        // is cleared too.
        rb->setUseGravity(false);
        rb->setVelocity({});
    }
    // No guard survives a fall.
    health->invulnerable = false;
    if (!health->isDead()) health->SubstractHealth(health->CurrentHp);
}

engine::Sequence KillBox::restartLevel() {
    // Without a manager or a fader there is no wait and the level loads straight away.
    if (auto* ui = world().findComponent<UIManager>(); ui && ui->UI_fader) {
        ui->UI_fader->Fade(UIFader::FADE::FadeOut, fadeSeconds, 0);
        co_await engine::wait_seconds(fadeSeconds);
    }
    world().scenes().load(world().scenes().activeScene().name);
}

}  // namespace game
