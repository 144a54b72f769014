#include "game/core/HealthBar.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"
#include "engine/ui/Widgets.h"
#include "game/core/HealthSystem.h"
#include "game/core/Names.h"
#include "game/enemies/EnemyActions.h"

namespace game {

void HealthBar::reflect(engine::TypeBuilder<HealthBar>& t) {
    t.field("player_image_bar_to_fill", &HealthBar::player_image_bar_to_fill)
        .field("enemy_image_bar_to_fill", &HealthBar::enemy_image_bar_to_fill)
        .field("enemy_grey_bar", &HealthBar::enemy_grey_bar)
        .field("nameField", &HealthBar::nameField)
        .field("HpSlider", &HealthBar::HpSlider)
        .field("isPlayer", &HealthBar::isPlayer)
        .method("HideOnDestroy", &HealthBar::HideOnDestroy);
}

void HealthBar::onActivate() { HealthSystem::onHealthChange.add(this, &HealthBar::UpdateHealth); }

void HealthBar::onDeactivate() { HealthSystem::onHealthChange.remove(this, &HealthBar::UpdateHealth); }

void HealthBar::UpdateHealth(float percentage, engine::Entity* go) {
    if (!go) return;
    if (isPlayer) {
        if (go->compareTag(tags::Player) && player_image_bar_to_fill) player_image_bar_to_fill->setFill(percentage);
        return;
    }
    // The killing blow's change is announced after the enemy's death has tagged it "Dead": the bar must still
    // show it empty and hide.
    if (!go->compareTag(tags::Enemy) && !go->compareTag(tags::Dead)) return;
    // The bar hid itself after the last enemy it showed died: the next enemy hit brings it back, and a hide
    // still pending from that death must not hide the enemy now shown.
    if (HpSlider) HpSlider->entity().setActive(true);
    cancelInvoke(messages::HideOnDestroy);
    if (enemy_grey_bar) enemy_grey_bar->setEnabled(true);
    if (enemy_image_bar_to_fill) {
        enemy_image_bar_to_fill->setEnabled(true);
        enemy_image_bar_to_fill->setFill(percentage);
    }
    if (nameField)
        if (const auto* enemy = go->getComponent<EnemyActions>()) nameField->text = enemy->enemyName;
    if (percentage == 0.0f) invoke(messages::HideOnDestroy, 2.0f);
}

void HealthBar::HideOnDestroy() {
    if (HpSlider) HpSlider->entity().setActive(false);
    if (!isPlayer && enemy_grey_bar) enemy_grey_bar->setEnabled(false);
    if (nameField) nameField->text.clear();
}
}  // namespace game
