/*
 * Registers the promotion settings, enums and components with the engine's reflection under fixed
 * string names, in one call to registerPromoTypes. The strings are independent of the C++
 * identifiers, so renaming a class does not change the name it is registered under.
 */
#include "engine/data/Reflect.h"
#include "game/promo/Custom_Interstitial.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/PromoSettings.h"
#include "game/promo/Top_new_games.h"
#include "game/promo/custom_ad_panel.h"
#include "game/promo/custom_ad_static.h"
#include "game/promo/custom_banner.h"
#include "game/promo/custom_banner_timer.h"
#include "game/promo/links.h"
#include "game/promo/more_games.h"
#include "game/promo/native_icon_ad.h"
#include "game/promo/open_adv_games.h"

namespace game {

void registerPromoTypes() {
    using engine::registerComponent;
    using Feed = Get_Data_From_Server;
    // Registered as a record, not a component. The string equals PromoSettings::assetName but is a
    // separate literal, so changing one leaves the other as it was.
    engine::registerRecord<PromoSettings>("PromoSettings");
    // The value names repeat the enumerators' spelling exactly, "potrait" included.
    engine::registerEnum<Feed::screen_type>("Get_Data_From_Server.screen_type",
                                            {{"landscape", Feed::screen_type::landscape}, {"potrait", Feed::screen_type::potrait}});
    engine::registerEnum<Feed::account_type>(
        "Get_Data_From_Server.account_type",
        {{"local_account", Feed::account_type::local_account}, {"global_account", Feed::account_type::global_account}});
    registerComponent<Feed>("Get_Data_From_Server");
    registerComponent<Custom_Interstitial>("Custom_Interstitial");
    registerComponent<custom_banner_timer>("custom_banner_timer");
    registerComponent<native_icon_ad>("native_icon_ad");
    registerComponent<custom_ad_static>("custom_ad_static");
    registerComponent<custom_ad_panel>("custom_ad_panel");
    registerComponent<custom_banner>("custom_banner");
    registerComponent<more_games>("more_games");
    registerComponent<Top_new_games>("Top_new_games");
    registerComponent<open_adv_games>("open_adv_games");
    // The enum's registered name carries its owner's name before the dot, while links::reflect
    // exposes the member plate_form_is as the plain field "plate_form".
    engine::registerEnum<links::plate_form>("links.plate_form",
                                            {{"android", links::plate_form::android}, {"amazon", links::plate_form::amazon}});
    registerComponent<links>("links");
}

}  // namespace game
