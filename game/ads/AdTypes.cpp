/*
 * Ties five ad components to the engine under names equal to their class names; each class
 * supplies its own reflect function, which lists the fields and methods it exposes, if it has
 * some.
 */
#include "game/ads/AdTypes.h"

#include "engine/data/Reflect.h"
#include "game/ads/Advertisements.h"
#include "game/ads/BannerHandlerScript.h"
#include "game/ads/can_enable.h"
#include "game/ads/read_date.h"
#include "game/ads/reward_video_interface.h"

namespace game {

void registerAdTypes() {
    engine::registerComponent<Advertisements>("Advertisements");
    engine::registerComponent<read_date>("read_date");
    engine::registerComponent<reward_video_interface>("reward_video_interface");
    engine::registerComponent<can_enable>("can_enable");
    engine::registerComponent<BannerHandlerScript>("BannerHandlerScript");
}

}  // namespace game
