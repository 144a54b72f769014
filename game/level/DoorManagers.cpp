/*
 * Passes a body's entry into the trigger on to OpenDoor of the linked doors. An unset door is
 * skipped, the body itself is not examined, and neither manager closes a door.
 */
#include "game/level/DoorManagers.h"

#include "engine/data/Reflect.h"

namespace game {

void HoriDoorManager::reflect(engine::TypeBuilder<HoriDoorManager>& t) {
    t.field("door1", &HoriDoorManager::door1).field("door2", &HoriDoorManager::door2);
}

void HoriDoorManager::onTriggerEnter(engine::Collider&) {
    if (door1) door1->OpenDoor();
    if (door2) door2->OpenDoor();
}

void VertDoorManager::reflect(engine::TypeBuilder<VertDoorManager>& t) { t.field("door1", &VertDoorManager::door1); }

void VertDoorManager::onTriggerEnter(engine::Collider&) {
    if (door1) door1->OpenDoor();
}

}  // namespace game
