#include "engine/data/Reflect.h"
#include "game/promo/Custom_Interstitial.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/PromoSettings.h"

namespace game {

void registerPromoTypes() {
    using engine::registerComponent;
    using Feed = Get_Data_From_Server;
    engine::registerRecord<PromoSettings>("PromoSettings");
    engine::registerEnum<Feed::screen_type>("Get_Data_From_Server.screen_type",
                                            {{"landscape", Feed::screen_type::landscape}, {"potrait", Feed::screen_type::potrait}});
    engine::registerEnum<Feed::account_type>(
        "Get_Data_From_Server.account_type",
        {{"local_account", Feed::account_type::local_account}, {"global_account", Feed::account_type::global_account}});
    registerComponent<Feed>("Get_Data_From_Server");
    registerComponent<Custom_Interstitial>("Custom_Interstitial");
}

}  // namespace game
