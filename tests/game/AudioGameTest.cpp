// Named sounds, music and the scenes' sounds following the player's audio settings.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GameWorld.h"
#include "TraceRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Widgets.h"
#include "game/audio/AudioPlayer.h"
#include "game/audio/GameManager1.h"
#include "game/audio/GlobalAudioPlayer.h"

namespace {

using game::GlobalAudioPlayer;

// Builds a clip of constant samples at 8000 per second, so its length follows from the sample
// count: the default 0.5 s gives 4000 samples. Tests that wait for a sound to end count on that
// half second.
std::shared_ptr<const engine::AudioClip> clip(const std::string& name, float seconds = 0.5f) {
    engine::AudioClip c;
    c.name = name;
    c.sampleRate = 8000;
    c.samples.assign(static_cast<std::size_t>(seconds * 8000), 100);
    return std::make_shared<const engine::AudioClip>(std::move(c));
}

// The repeated names are deliberate. Both "Hit" items differ in volume and looping, which shows
// whose settings remain on the shared source. Of the two "Twice" items only the first has a quiet
// time, which shows whether a blocked item also stops the ones after it. "Music" lists a second
// clip to show that only the first is taken.
constexpr const char* playerScene = R"({"entities": [{"name": "Sounds", "components": [
  {"type": "AudioSource", "fields": {"outputGroup": "SFX"}},
  {"type": "Brawlkit.AudioPlayer", "fields": {"AudioList": [
    {"name": "Hit", "volume": 0.5, "clip": ["a"]},
    {"name": "Hit", "volume": 0.8, "loop": true, "clip": ["b"]},
    {"name": "Drop", "volume": 1.0, "MinTimeBetweenCall": 0.5, "clip": ["a", "b"]},
    {"name": "Twice", "MinTimeBetweenCall": 0.5, "clip": ["a"]},
    {"name": "Twice", "clip": ["b"]},
    {"name": "Music", "volume": 0.5, "clip": ["song", "a"]}]}}]}]})";

class AudioGameTest : public testing_support::GameTest {
protected:
    // The clips are registered before any test loads a scene, because the scenes refer to them by
    // these names.
    AudioGameTest() {
        for (const char* name : {"a", "b", "song", "click", "jingle", "v0", "v1", "v2"}) engine::addClip(resources(), clip(name));
    }
    // The backend keeps two views: plays() is the growing list of starts, each with the settings
    // it began with, and sounding() holds the current voices, whose settings change as frames run.
    // A test of a live change has to read the second.
    engine::RecordingAudioBackend& rec() { return *engine::AudioSystem::of(world()).recording(); }
    // The source on the player's own entity, which PlaySFX uses. It dereferences the lookup, so
    // the scene must be loaded and "Sounds" still alive.
    engine::AudioSource& shared() { return *world().find("Sounds")->getComponent<engine::AudioSource>(); }
    // Both volumes are stored as 1 before the scene loads, so that a measured volume is the item's
    // own until a test changes a factor. An absent sound_value would make every effect play at 0.
    // Clearing the recorder last drops anything the loading started, so counts begin at zero.
    void withPlayer() {
        world().prefs().setFloat("sound_value", 1.0f);
        world().prefs().setFloat("music_value", 1.0f);
        loadScene("level", playerScene);
        rec().clear();
    }
    // The sounding voice of the clip, as the backend has it now.
    engine::RecordingAudioBackend::Play voiceOf(const std::string& clipName) {
        // Returns a copy of the first match, so call it again after a step to see new settings.
        // With two voices of the same clip it can't tell them apart; such tests loop over
        // sounding() instead.
        for (const auto& [id, voice] : rec().sounding())
            if (voice.clip.str() == clipName) return voice;
        ADD_FAILURE() << clipName << " is not sounding";
        return {};
    }
    std::size_t playsOf(const std::string& clipName) const {
        std::size_t n = 0;
        // The cast is needed because rec() is not const; the list is only read. Each comparison
        // adds 0 or 1 to the count.
        for (const auto& p : const_cast<AudioGameTest*>(this)->rec().plays()) n += p.clip.str() == clipName;
        return n;
    }
};

TEST_F(AudioGameTest, WithoutAPlayerEveryRequestIsIgnored) {
    GlobalAudioPlayer::PlaySFX("Hit");
    GlobalAudioPlayer::PlayMusic("Music");
    EXPECT_TRUE(rec().plays().empty());
    withPlayer();
    // Destruction is queued, so a step has to pass before the player is really gone.
    world().destroy(world().find("Sounds"));
    step();
    GlobalAudioPlayer::PlaySFX("Hit");
    EXPECT_TRUE(rec().plays().empty()) << "a destroyed player is no player";
}

TEST_F(AudioGameTest, EveryItemOfTheNamePlaysAndTheSharedSourceKeepsTheLastOnesSettings) {
    withPlayer();
    world().prefs().setFloat("sound_value", 0.5f);
    GlobalAudioPlayer::PlaySFX("Hit");
    EXPECT_EQ(playsOf("a"), 1u);
    EXPECT_EQ(playsOf("b"), 1u);
    EXPECT_FLOAT_EQ(shared().volume, 0.8f);
    EXPECT_TRUE(shared().loop);
    step();
    // Both voices belong to the shared source, so after a frame both sound at the last item's 0.8
    // x 0.5 = 0.4, even clip "a", whose own item says 0.5. The source's volume field stays at 0.8,
    // without the player's factor.
    for (const auto& [id, voice] : rec().sounding()) EXPECT_FLOAT_EQ(voice.volume, 0.8f * 0.5f) << voice.clip.str();
    GlobalAudioPlayer::PlaySFX("");
    GlobalAudioPlayer::PlaySFX("Nope");
    // The count below uses the message without a name, so it would be 2 if the empty request had
    // logged as well.
    EXPECT_TRUE(log_.contains("no sfx found with name: Nope"));
    EXPECT_EQ(log_.count("no sfx found with name: "), 1u) << "an empty name is ignored quietly";
}

TEST_F(AudioGameTest, PlacedSoundsAreRateLimitedPerItemAndRemoveThemselves) {
    withPlayer();
    GlobalAudioPlayer::PlaySFXAtPosition("Drop", {1, 2, 3});
    // "Drop" has two clips but one request makes one play: a single clip is chosen for each item.
    ASSERT_EQ(rec().plays().size(), 1u);
    const auto first = rec().plays().back();
    EXPECT_EQ(first.position, (engine::Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(first.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(first.minDistance, 4.0f);
    EXPECT_EQ(first.outputGroup.str(), "SFX");
    EXPECT_EQ(first.entity.str(), "Drop");
    // Frames are 1/60 s, so 18 of them are 0.3 s, less than the item's 0.5 s MinTimeBetweenCall.
    // The next 18 bring the total to 36 frames, or 0.6 s, and the request passes.
    step(18);  // 0.3 s later: inside the quiet time
    GlobalAudioPlayer::PlaySFXAtPosition("Drop", {0, 0, 0});
    EXPECT_EQ(rec().plays().size(), 1u);
    EXPECT_FALSE(log_.contains("no sfx found")) << "a dropped request is silent";
    step(18);  // 0.6 s after the first
    GlobalAudioPlayer::PlaySFXAtPosition("Drop", {0, 0, 0});
    EXPECT_EQ(rec().plays().size(), 2u);
    // These two come in the same frame as a placed "Drop", well inside its quiet time, and still
    // raise the count from 2 to 4.
    GlobalAudioPlayer::PlaySFX("Drop");
    GlobalAudioPlayer::PlaySFX("Drop");
    EXPECT_EQ(rec().plays().size(), 4u) << "plays on the shared source are never limited";
    // 31 frames are about 0.517 s, just longer than the 0.5 s clip, so the placed entity from the
    // latest request must have removed itself too. An entity already queued for destruction counts
    // as gone.
    step(31);
    for (const engine::Entity* e : world().roots()) EXPECT_NE(e->name() == "Drop" && !e->destroyQueued(), true) << "0.5 s clips are gone";
}

TEST_F(AudioGameTest, AnItemInsideItsQuietTimeEndsTheWholeRequest) {
    withPlayer();
    GlobalAudioPlayer::PlaySFXAtPosition("Twice", {0, 0, 0});
    EXPECT_EQ(playsOf("a") + playsOf("b"), 2u);
    // Only 0.1 s has passed, so the first item is still blocked. The second has no quiet time of
    // its own; were the blocked item merely skipped, "b" would play again and the sum would be 3.
    step(6);
    GlobalAudioPlayer::PlaySFXAtPosition("Twice", {0, 0, 0});
    EXPECT_EQ(playsOf("a") + playsOf("b"), 2u) << "the later item is not visited either";
}

// The trace names each sound that starts: one per item of the name, none for a name the player does not
// know, a request dropped in its quiet time or an unknown track.
TEST_F(AudioGameTest, EverySoundThatStartsIsTracedByItsName) {
    withPlayer();
    // Created after the scene has loaded, so the trace holds only what the requests below start.
    testing_support::TraceRecorder trace;
    GlobalAudioPlayer::PlaySFX("Hit");
    GlobalAudioPlayer::PlaySFX("Nope");
    GlobalAudioPlayer::PlaySFXAtPosition("Drop", {0, 0, 0});
    // No frame runs between the two "Drop" requests, so no time has passed and the second is
    // dropped without a trace line.
    GlobalAudioPlayer::PlaySFXAtPosition("Drop", {0, 0, 0});
    GlobalAudioPlayer::PlayMusic("Music");
    GlobalAudioPlayer::PlayMusic("NoSuchTrack");
    EXPECT_EQ(trace.of("sound"), (std::vector<std::string>{"sound name='Hit'", "sound name='Hit'", "sound name='Drop'",
                                                           "sound name='Music'"}));
}

TEST_F(AudioGameTest, EffectsPlayAtVolumeZeroUntilTheVolumeIsStored) {
    // Loads the scene directly instead of through withPlayer(), which would store sound_value. The
    // play is still recorded, at 0 although the item's volume is 1.
    loadScene("level", playerScene);
    rec().clear();
    GlobalAudioPlayer::PlaySFXAtPosition("Drop", {0, 0, 0});
    EXPECT_FLOAT_EQ(rec().plays().back().volume, 0.0f);
}

TEST_F(AudioGameTest, MusicTakesTheFirstClipLoopsAndEachCallAddsAnEntity) {
    withPlayer();
    GlobalAudioPlayer::PlayMusic("Music");
    GlobalAudioPlayer::PlayMusic("NoSuchTrack");
    // Just one play for two requests: the unknown track starts nothing, yet both calls leave an
    // entity, which is why the count further down is 2.
    ASSERT_EQ(rec().plays().size(), 1u);
    EXPECT_EQ(rec().plays().back().clip.str(), "song");
    EXPECT_TRUE(rec().plays().back().loop);
    EXPECT_FLOAT_EQ(rec().plays().back().volume, 0.5f) << "item volume x the music factor (1 without settings)";
    int music = 0;
    for (const engine::Entity* e : world().roots()) music += e->name() == "Music";
    EXPECT_EQ(music, 2) << "an unknown track still leaves a silent Music entity";
}

TEST_F(AudioGameTest, TheSettingsAssetSetsTheVolumeFactors) {
    // The asset has to be there before withPlayer() loads the player, which takes its factors from
    // it. The track then starts at item volume 0.5 x MusicVolume 0.4 x music_value 1 = 0.2.
    resources().addAsset("GameSettings", R"({"type": "GameSettings", "fields": {"MusicVolume": 0.4, "SFXVolume": 0.3}})");
    withPlayer();
    auto* player = world().find("Sounds")->getComponent<game::Brawlkit::AudioPlayer>();
    EXPECT_FLOAT_EQ(player->musicVolume, 0.4f);
    GlobalAudioPlayer::PlayMusic("Music");
    EXPECT_FLOAT_EQ(rec().plays().back().volume, 0.2f);
}

TEST_F(AudioGameTest, TheMusicMuteSilencesThePlayingTrackAndUnmutingBringsItBack) {
    withPlayer();
    GlobalAudioPlayer::PlayMusic("Music");
    step();
    EXPECT_FALSE(voiceOf("song").mute);
    // The mute is stored as the text "yes" or "no". A track already playing picks it up on the
    // next frame, while a new one reads it as it starts, so the second PlayMusic needs no step
    // before the check.
    world().prefs().setString("Music", "yes");
    step();
    EXPECT_TRUE(voiceOf("song").mute);
    GlobalAudioPlayer::PlayMusic("Music");
    EXPECT_TRUE(rec().plays().back().mute) << "a track started while muted is silent from the start";
    world().prefs().setString("Music", "no");
    step();
    for (const auto& [id, voice] : rec().sounding()) EXPECT_FALSE(voice.mute) << voice.clip.str();
}

TEST_F(AudioGameTest, MusicFollowsTheMusicVolumeWhilePlaying) {
    withPlayer();
    world().prefs().setFloat("music_value", 0.6f);
    GlobalAudioPlayer::PlayMusic("Music");
    EXPECT_FLOAT_EQ(rec().plays().back().volume, 0.5f * 0.6f) << "item volume x music_value";
    // The volume is worked out again from the item's 0.5 each frame, giving 0.5 x 0.2 = 0.1.
    // Scaling the previous 0.3 instead would give 0.06.
    world().prefs().setFloat("music_value", 0.2f);
    step();
    EXPECT_FLOAT_EQ(voiceOf("song").volume, 0.5f * 0.2f);
    world().prefs().setFloat("sound_value", 0.1f);
    step();
    EXPECT_FLOAT_EQ(voiceOf("song").volume, 0.5f * 0.2f) << "the effect volume is not the music's";
}

TEST_F(AudioGameTest, TheSoundMuteSilencesEffectsOnTheSharedSourceAndPlacedOnes) {
    withPlayer();
    world().prefs().setString("Sound", "yes");
    GlobalAudioPlayer::PlaySFX("Hit");
    GlobalAudioPlayer::PlaySFXAtPosition("Drop", {0, 0, 0});
    // Two plays for the "Hit" items on the shared source and one for the placed "Drop", so the
    // loop covers both ways of playing an effect.
    ASSERT_EQ(rec().plays().size(), 3u);
    for (const auto& p : rec().plays()) EXPECT_TRUE(p.mute) << p.entity.str() << " " << p.clip.str();
    world().prefs().setString("Sound", "no");
    step();
    // Without this check the loops over sounding() would pass on an empty list and prove nothing.
    ASSERT_FALSE(rec().sounding().empty());
    for (const auto& [id, voice] : rec().sounding()) EXPECT_FALSE(voice.mute) << voice.entity.str() << " " << voice.clip.str();
    world().prefs().setString("Sound", "yes");
    step();
    for (const auto& [id, voice] : rec().sounding()) EXPECT_TRUE(voice.mute) << "muted while playing: " << voice.clip.str();
}

TEST_F(AudioGameTest, EffectsFollowTheSoundVolumeAlsoALoopingPlacedOne) {
    // The shared source has no output group here, unlike in playerScene, so the "SFX" seen on the
    // placed sound can't have been copied from it. The item loops, which keeps its voice sounding
    // while the volumes change.
    loadScene("level", R"({"entities": [{"name": "Sounds", "components": [{"type": "AudioSource"},
      {"type": "Brawlkit.AudioPlayer", "fields": {"AudioList": [{"name": "Hum", "volume": 0.5, "loop": true, "clip": ["a"]}]}}]}]})");
    world().prefs().setFloat("sound_value", 0.8f);
    GlobalAudioPlayer::PlaySFXAtPosition("Hum", {0, 0, 0});
    EXPECT_FLOAT_EQ(rec().plays().back().volume, 0.5f * 0.8f);
    EXPECT_EQ(rec().plays().back().outputGroup.str(), "SFX") << "effects are on the effects group whatever the shared source says";
    world().prefs().setFloat("sound_value", 0.25f);
    step();
    EXPECT_FLOAT_EQ(voiceOf("a").volume, 0.5f * 0.25f);
    world().prefs().setFloat("music_value", 0.0f);
    step();
    EXPECT_FLOAT_EQ(voiceOf("a").volume, 0.5f * 0.25f) << "the music volume is not the effects'";
}

// The follower and the "Music" group could each apply music_value, which would give 0.5 x 0.5 =
// 0.25. On a source in that group the follower must leave the factor to the group, so the voice
// sounds at 0.5.
TEST_F(AudioGameTest, AScenesFollowerOnTheGroupOfItsKindLeavesTheVolumeToTheGroup) {
    world().prefs().setFloat("music_value", 0.5f);
    loadScene("s", R"({"entities": [{"name": "Sounds", "components": [{"type": "AudioSource"}, {"type": "Brawlkit.AudioPlayer"}]},
      {"name": "Loop", "components": [{"type": "AudioSource", "fields": {"clip": "song", "loop": true, "outputGroup": "Music"}},
                                      {"type": "AudioPause", "fields": {"isMusic": true}}]}]})");
    world().find("Loop")->getComponent<engine::AudioSource>()->play();
    step();
    EXPECT_FLOAT_EQ(voiceOf("song").volume, 0.5f) << "music_value once, not squared";
}

// "Ambience" and "Song" carry the same component with opposite isMusic, so one obeys the "Sound"
// key and the other "Music". The slider's range of -1 to 2 is wider than a valid volume, which
// lets a test hand it a value that must be clamped.
constexpr const char* settingsScene = R"({"entities": [
  {"name": "Camera", "components": [{"type": "AudioSource"}, {"type": "play_fx", "fields": {"click_sound": "click"}}]},
  {"name": "Ambience", "components": [{"type": "AudioSource"}, {"type": "music_sound_on_off", "fields": {"isMusic": false}}]},
  {"name": "Song", "components": [{"type": "AudioSource"}, {"type": "music_sound_on_off", "fields": {"isMusic": true, "victory_sound": "jingle"}}]},
  {"name": "MusicIcon", "components": [{"type": "Image"}, {"type": "sprite_switch", "fields": {"image_1": "music_on", "image_2": "music_off", "Music": true}}]},
  {"name": "Volume", "components": [{"type": "Slider", "fields": {"minValue": -1, "maxValue": 2}}, {"type": "sound_value", "fields": {"sen_slider": "Volume"}}]}
]})";

TEST_F(AudioGameTest, MutedSoundSilencesClicksAndSceneSoundsNextFrame) {
    loadScene("menu", settingsScene);
    step();
    world().find("Camera")->sendMessage(engine::Name("Click"));
    EXPECT_EQ(playsOf("click"), 1u);
    world().prefs().setString("Sound", "yes");
    // A click reads the stored mute at once, so it is silent in the same frame. The ambience
    // source copies the mute only when a frame runs, hence the two different checks around the
    // step.
    world().find("Camera")->sendMessage(engine::Name("Click"));
    EXPECT_EQ(playsOf("click"), 1u);
    EXPECT_FALSE(world().find("Ambience")->getComponent<engine::AudioSource>()->mute) << "until the next frame";
    step();
    EXPECT_TRUE(world().find("Ambience")->getComponent<engine::AudioSource>()->mute);
    EXPECT_FALSE(world().find("Song")->getComponent<engine::AudioSource>()->mute);
    world().find("Song")->sendMessage(engine::Name("stop_ingame_play_vic"));
    EXPECT_EQ(playsOf("jingle"), 1u);
    // The ambience entity gets the same message but is not music and has no victory sound, so the
    // count stays at 1.
    world().find("Ambience")->sendMessage(engine::Name("stop_ingame_play_vic"));
    EXPECT_EQ(playsOf("jingle"), 1u);
}

TEST_F(AudioGameTest, TheMuteIconAndTheVolumeSliderFollowTheirKeys) {
    loadScene("menu", settingsScene);
    step();
    auto* icon = world().find("MusicIcon")->getComponent<engine::Image>();
    EXPECT_EQ(icon->sprite, "music_on");
    world().prefs().setString("Music", "yes");
    // The icon changes on this message, not on the change of the stored key alone.
    world().find("MusicIcon")->sendMessage(engine::Name("sprite_swap"));
    EXPECT_EQ(icon->sprite, "music_off");
    EXPECT_FLOAT_EQ(world().prefs().getFloat("sound_value"), 0.5f) << "an absent volume is written as 0.5";
    auto* slider = world().find("Volume")->getComponent<engine::Slider>();
    // The value is set without notifying, so the message that follows is what stores it. 1.7 fits
    // the slider's range but is stored as 1, and the static sound_volume gets the same clamped
    // value.
    slider->setValueWithoutNotify(1.7f);
    world().find("Volume")->sendMessage(engine::Name("on_slider_change"));
    EXPECT_FLOAT_EQ(world().prefs().getFloat("sound_value"), 1.0f) << "stored clamped to [0, 1]";
    EXPECT_FLOAT_EQ(game::GameManager1::sound_volume, 1.0f);
}

TEST_F(AudioGameTest, AScenesSourceFollowsTheVolumeEveryFrameAndTheMuteWhenAsked) {
    world().prefs().setFloat("music_value", 0.3f);
    // This source has no output group, so the follower writes music_value to the source's own
    // volume, already during loading and then every frame.
    loadScene("s", R"({"entities": [{"name": "Loop", "components": [{"type": "AudioSource"}, {"type": "AudioPause", "fields": {"isMusic": true}}]}]})");
    auto* source = world().find("Loop")->getComponent<engine::AudioSource>();
    EXPECT_FLOAT_EQ(source->volume, 0.3f);
    world().prefs().setFloat("music_value", 0.9f);
    step();
    EXPECT_FLOAT_EQ(source->volume, 0.9f);
    // The volume follows by itself, but the mute does not: a frame leaves the source as it was,
    // and only the change_in_audio_settings message applies the flag.
    game::GameManager1::isMusicMute = true;
    step();
    EXPECT_FALSE(source->mute);
    world().find("Loop")->sendMessage(engine::Name("change_in_audio_settings"));
    EXPECT_TRUE(source->mute);
}

TEST_F(AudioGameTest, VoiceOversWithThreeClipsOpenOnTheSecondAndAlternate) {
    loadScene("s", R"({"entities": [{"name": "Voices", "components": [{"type": "AudioSource"},
        {"type": "Sounds_Manager_NEW", "fields": {"BG_VoiceOvers": ["v0", "v1", "v2"]}}]}]})");
    step();
    EXPECT_EQ(playsOf("v1"), 1u);
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        const std::size_t before = rec().plays().size();
        // 601 frames are just over 10 s, and each such wait must bring exactly one new clip. Since
        // "v1" also opened the scene, it is heard twice in a row before the alternation with "v0"
        // begins; "v2" is never reached.
        step(601);
        ASSERT_EQ(rec().plays().size(), before + 1);
        order.push_back(rec().plays().back().clip.str());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"v1", "v0", "v1", "v0"}));
    EXPECT_EQ(playsOf("v2"), 0u);
}

TEST_F(AudioGameTest, ManyParticlesBornInOneFramePlayOneSound) {
    // With a rate of 0 the only births are the five from emit(). They live for 5 s, far beyond the
    // few frames run here, so the later frames show that living particles don't sound again.
    loadScene("s", R"({"entities": [{"name": "Fx", "components": [{"type": "AudioSource"},
        {"type": "ParticleEmitter", "fields": {"rate": 0, "lifetime": 5}},
        {"type": "ParticleSound", "fields": {"OnBirthSound": "a", "emitter": "Fx"}}]}]})");
    step();
    world().find("Fx")->getComponent<engine::ParticleEmitter>()->emit(5);
    step();
    EXPECT_EQ(playsOf("a"), 1u);
    step(3);
    EXPECT_EQ(playsOf("a"), 1u);
}

// The game's own content, with one clip of the sound table replaced by a damaged file.
TEST(AudioContentTest, ADamagedClipOfTheSoundTableIsLeftOutAndEverySoundElsePlays) {
    engine::resets::runAll();
    game::registerGameTypes();
    // The process id keeps test runs going on at the same time out of each other's copy. Any
    // leftover directory is removed first, because a recursive copy without an overwrite option
    // fails on files that already exist.
    const auto dir = std::filesystem::temp_directory_path() / ("vextral-damaged-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(VEXTRAL_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    // The file has the RIFF and WAVE marks but no format chunk. The temporary stream closes at the
    // end of this statement, so the damage is on disk before the content is read.
    std::ofstream(dir / "sounds" / "drop.wav", std::ios::binary | std::ios::trunc) << "RIFF....WAVEjunk";
    // Starts capturing before the content is opened, so that messages from loading are caught.
    engine::LogCapture log;
    {
        // The inner scope ends the world, the preferences and the resources before the directory
        // is deleted. The world is declared last because it refers to the other two and so has to
        // be destroyed first.
        engine::Resources resources(dir);
        auto prefs = engine::PrefStore::inMemory();
        prefs->setFloat("sound_value", 1.0f);
        engine::World world(resources, *prefs);
        ASSERT_TRUE(world.spawn("AudioPlayer")) << (log.lines().empty() ? "" : log.lines().back().text);
        EXPECT_TRUE(log.contains("drop.wav: no format chunk"));
        EXPECT_TRUE(log.contains("AudioPlayer.json/components/1/fields/AudioList/1/clip/0: sound clip 'drop' is damaged and left out"));
        auto& rec = *engine::AudioSystem::of(world).recording();
        rec.clear();
        GlobalAudioPlayer::PlaySFX("EnemyDeath");
        GlobalAudioPlayer::PlaySFXAtPosition("PunchHit", {0, 0, 0});
        ASSERT_EQ(rec.plays().size(), 2u);
        EXPECT_EQ(rec.plays()[0].clip.str(), "enemy_death");
        // "PunchHit" may play either of two clips, so both are accepted.
        EXPECT_TRUE(rec.plays()[1].clip.str() == "punch_hit_1" || rec.plays()[1].clip.str() == "punch_hit_2");
        // Its only clip was left out, so the item is still found by name but has nothing to play:
        // it logs that and the play count stays at 2.
        GlobalAudioPlayer::PlaySFX("Drop");
        EXPECT_EQ(rec.plays().size(), 2u) << "the damaged sound is silent";
        EXPECT_TRUE(log.contains("sound 'Drop' of 'AudioPlayer' has no clips"));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
