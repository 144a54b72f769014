#pragma once
// The cross-promotion feed: one per process, on the entity tagged "ads_obj", which persists across scene
// loads. It downloads the promoted games' store links, names, interstitial images and icons, and asks the
// geolocation service for the player's country ("which_country"). Every download runs as a sequence of
// the main thread that polls its request, so no frame ever waits for the network. House ads read what has
// arrived when they start and fall back to their scene content otherwise.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/Texture.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class World;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

struct PromoSettings;

class Get_Data_From_Server : public engine::Component {
public:
    enum class screen_type { landscape = 0, potrait = 1 };
    enum class account_type { local_account = 0, global_account = 1 };
    using Picture = std::shared_ptr<const engine::Texture>;

    static constexpr const char* tag = "ads_obj";

    screen_type screen_type_is = screen_type::landscape;
    account_type account_nature_is = account_type::local_account;
    int dummy_inst_var = 0;
    int how_many_inst_games_have_to_fetch = 4;
    int total_inst_ads = 8;
    int total_native_ads = 5;
    std::string inst_images_account_string;
    std::string inst_links_account_string;
    std::string native_links_account_string;
    std::string native_images_account_string;
    std::string account_name_is;
    // Slot 0 of every array stays empty: slots count from 1, as the server numbers its images.
    std::vector<std::string> top_new_games_links;
    std::vector<Picture> Inst_images;
    std::vector<std::string> inst_links;
    std::vector<std::string> native_links;
    std::vector<std::string> native_names;
    std::vector<Picture> native_images;

    // Process-wide, so what one feed downloaded serves every later scene.
    static int inst_random_no;    // number of the interstitial image fetched last
    static int inst_counter;      // interstitial images downloaded
    static int native_random_no;  // number of the icon fetched last
    static int native_counter;    // icons downloaded
    static int inst_first_no;     // number of the image whose link is in slot 1
    static void resetCounters();

    void onCreate() override;
    void reassign_string();
    // Fetches the next interstitial image, at every second level start.
    void check_more_inst_images();

    // Empty or nullptr where nothing (valid) has arrived.
    const std::string& linkOfSlot(int k) const;
    Picture imageOfSlot(int k) const;
    std::string randomTopNewGamesLink() const;
    // The slot whose link belongs to interstitial image `number`.
    int slotOfImage(int number) const;

    const PromoSettings& settings() const;
    // The feed of the running process, or nullptr.
    static Get_Data_From_Server* find(engine::World& world);

    static void reflect(engine::TypeBuilder<Get_Data_From_Server>& t);

private:
    engine::Sequence fetchCountry();
    engine::Sequence fetchInterstitialLinks();
    engine::Sequence fetchInterstitialImage(std::string url, int number);
    engine::Sequence fetchIconList();
    engine::Sequence fetchIcons();
    engine::Sequence fetchTopNewGames();
    void startInterstitialImage(int number);
    // The link when it passes the link check; empty, logged, when it does not.
    std::string checkedLink(const std::string& link, const std::string& list) const;

    int instInFlight_ = 0;
};

// Every promotion type, registered with the engine.
void registerPromoTypes();

}  // namespace game
