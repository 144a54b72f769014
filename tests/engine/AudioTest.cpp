// Sound clips from WAV files, audio sources and the recording backend.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "TestWorld.h"
#include "engine/EngineTypes.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;

// A mono 16-bit clip of the given length at 8 kHz.
std::shared_ptr<const AudioClip> tone(const std::string& name, float seconds) {
    AudioClip c;
    c.name = name;
    c.sampleRate = 8000;
    // The count is seconds times the rate, cut to a whole number: 0.5 s gives 4000 samples and
    // 0.25 s gives 2000. The frame counts and file sizes in the tests below follow from this.
    c.samples.assign(static_cast<std::size_t>(seconds * 8000), 1000);
    return std::make_shared<const AudioClip>(std::move(c));
}

TEST(WavTest, ClipsRoundTripAndBrokenFilesSayWhy) {
    AudioClip stereo;
    stereo.name = "s";
    stereo.channels = 2;
    stereo.sampleRate = 22050;
    // Six values over two channels make 3 frames, and 32767 and -32768 are the two ends of the
    // 16-bit range, where a wrong conversion would show first.
    stereo.samples = {1, -1, 32767, -32768, 5, 6};
    std::string error;
    const auto bytes = engine::encodeWav(stereo);
    auto back = engine::parseWav(bytes, "s", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->samples, stereo.samples);
    EXPECT_EQ(back->frames(), 3u);
    // The length comes from frames, not from single samples: 3 / 22050, where counting both
    // channels would give 6 / 22050.
    EXPECT_FLOAT_EQ(back->length(), 3.0f / 22050);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    auto truncated = bytes;
    // The six samples take 12 bytes. With three bytes gone the data chunk still announces 12 while
    // only 9 follow.
    truncated.resize(bytes.size() - 3);
    auto floatFormat = bytes;
    // In the usual layout the format tag starts at byte 20, after the 12-byte RIFF header and the
    // 8-byte chunk header. PCM is 1 and floating point is 3, and the rest of the file stays valid.
    floatFormat[20] = 3;
    // 36 bytes are the RIFF header (12) and the whole format chunk (24), so the copy ends just
    // before the data chunk.
    auto noData = std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 36);
    for (const Case& c : {Case{"empty", {}, "not a RIFF/WAVE file"}, Case{"truncated", truncated, "runs past the end"},
                          Case{"float samples", floatFormat, "only PCM"}, Case{"no samples", noData, "no data chunk"}}) {
        // The string is shared by all cases, so a message left from the case before could
        // otherwise satisfy the search below.
        error.clear();
        EXPECT_FALSE(engine::parseWav(c.bytes, "x", error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

class AudioTest : public testing_support::WorldTest {
protected:
    // The types must be registered before a scene names AudioSource. The clips go in under their
    // names, so loadClip finds them without a file; Hum, at 2 s, is the one whose end is timed
    // below.
    AudioTest() {
        engine::registerEngineTypes();
        engine::addClip(resources(), tone("Blip", 0.5f));
        engine::addClip(resources(), tone("Hum", 2.0f));
    }
    // The recording backend is dereferenced without a check, so this holds only while the world's
    // audio system runs on that backend. The first call also brings the audio system into being.
    engine::RecordingAudioBackend& rec() { return *AudioSystem::of(world()).recording(); }
    // The source has Hum as its clip but is not playing. The name matters, because recorded plays
    // are told apart by the entity's name.
    AudioSource* source(const std::string& name = "speaker") {
        auto* s = world().createEntity(name)->addComponent<AudioSource>();
        s->clip = engine::loadClip(resources(), "Hum");
        return s;
    }
};

TEST_F(AudioTest, APlayIsRecordedWithClipVolumePositionAndTime) {
    // 30 steps at 60 a second put the clock at 0.5 s, the time expected in the record; without
    // them a time that was never filled in could pass as 0.
    step(30);
    AudioSource* s = source();
    s->transform().setPosition({3, 1, 0});
    s->volume = 0.4f;
    s->spatialBlend = 1;
    s->minDistance = 4;
    s->outputGroup = "SFX";
    // The fields are set before this call, since the play is recorded with the values the source
    // has when it starts.
    s->play();
    ASSERT_EQ(rec().plays().size(), 1u);
    const auto& p = rec().plays().back();
    EXPECT_EQ(p.clip.str(), "Hum");
    EXPECT_EQ(p.entity.str(), "speaker");
    EXPECT_FLOAT_EQ(p.volume, 0.4f);
    EXPECT_EQ(p.position, (engine::Vec3{3, 1, 0}));
    EXPECT_FLOAT_EQ(p.spatialBlend, 1);
    EXPECT_FLOAT_EQ(p.minDistance, 4);
    EXPECT_EQ(p.outputGroup.str(), "SFX");
    EXPECT_NEAR(p.time, 0.5, 1e-6);
    EXPECT_FALSE(p.oneShot);
}

TEST_F(AudioTest, ClipsEndAfterTheirLengthInRealTimeAndLoopsDoNot) {
    AudioSource* once = source("once");
    AudioSource* looping = source("looping");
    looping->loop = true;
    once->play();
    looping->play();
    world().time().setTimeScale(0);  // a stopped game clock does not hold sounds
    // 119 steps are 1.983 s, just short of Hum's 2 s, and the two steps after them reach 2.017 s.
    // Exactly 120 is avoided, as rounding could tip it either way.
    step(119);
    EXPECT_TRUE(once->isPlaying());
    step(2);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looping->isPlaying());
    // A clip that runs out counts as a stop as well. The looping source has not been stopped yet,
    // so the count is 1.
    EXPECT_EQ(rec().stops(), 1u);
    looping->stop();
    EXPECT_FALSE(looping->isPlaying());
}

TEST_F(AudioTest, OneShotsLayerOverThePlayAndFollowTheSourceVolume) {
    AudioSource* s = source();
    s->play();
    // The second argument is a factor on the source's own volume: 1 * 0.5 gives the 0.5 expected
    // below. Left out, it counts as full volume.
    s->playOneShot(engine::loadClip(resources(), "Blip"), 0.5f);
    s->playOneShot(engine::loadClip(resources(), "Blip"));
    EXPECT_EQ(rec().plays().size(), 3u);
    EXPECT_FLOAT_EQ(rec().plays()[1].volume, 0.5f);
    EXPECT_TRUE(rec().plays()[1].oneShot);
    s->play();  // restarts its own clip, the one-shots go on
    EXPECT_EQ(rec().stops(), 3u) << "play() stops the source's voices first";
    // After the restart two voices sound, Hum and this Blip, so the volume change reaches the
    // backend as two updates in the single step below.
    s->playOneShot(engine::loadClip(resources(), "Blip"), 0.5f);
    s->volume = 0.2f;
    step();
    EXPECT_EQ(rec().updates(), 2u);
    s->volume = 5;  // clamped, as a mixer would
    s->play();
    EXPECT_FLOAT_EQ(rec().plays().back().volume, 1.0f);
}

TEST_F(AudioTest, AMixerGroupScalesAndMutesEveryVoiceOnItSoundingOnesToo) {
    AudioSource* song = source("song");
    song->outputGroup = "Music";
    song->loop = true;
    song->volume = 0.5f;
    AudioSource* other = source("other");
    other->outputGroup = "SFX";
    other->loop = true;
    song->play();
    other->play();
    // Finds a sounding voice by its entity's name and returns the first match, so a source may
    // have only one voice while this is used. The result is a copy: it must be called again after
    // a step to see new settings.
    const auto voice = [&](const AudioSource* s) {
        for (const auto& [id, p] : rec().sounding())
            if (p.entity.str() == s->entity().name()) return p;
        // ADD_FAILURE marks the test as failed but does not leave it, so a default record is
        // returned for the checks that follow.
        ADD_FAILURE() << s->entity().name() << " is not sounding";
        return engine::RecordingAudioBackend::Play{};
    };
    EXPECT_FLOAT_EQ(voice(song).volume, 0.5f) << "a group nobody set is at full volume";
    // The braces hold the group's volume and its mute flag. A voice already sounding takes them
    // over in the next step: 0.5 * 0.4 = 0.2.
    AudioSystem::of(world()).setGroup("Music", {0.4f, false});
    step();
    EXPECT_FLOAT_EQ(voice(song).volume, 0.2f);
    EXPECT_FLOAT_EQ(voice(other).volume, 1.0f) << "another group is left alone";
    AudioSystem::of(world()).setGroup("Music", {0.4f, true});
    step();
    EXPECT_TRUE(voice(song).mute);
    EXPECT_FALSE(song->mute) << "the group mutes the voice, not the source";
    AudioSystem::of(world()).setGroup("Music", {1.0f, false});
    step();
    EXPECT_FALSE(voice(song).mute);
    // The volume is worked out afresh from the source's own 0.5, so earlier group settings do not
    // pile up: 0.5 * 1.0, not 0.2 * 1.0.
    EXPECT_FLOAT_EQ(voice(song).volume, 0.5f);
    // No step lies between this and the one-shot, so the mute and the 0.25 in its record can only
    // have been applied as the voice started.
    AudioSystem::of(world()).setGroup("SFX", {0.25f, true});
    other->playOneShot(engine::loadClip(resources(), "Blip"));
    EXPECT_TRUE(rec().plays().back().mute) << "a voice starts with its group's settings";
    EXPECT_FLOAT_EQ(rec().plays().back().volume, 0.25f);
}

TEST_F(AudioTest, InactiveOrDestroyedSourcesFallSilent) {
    AudioSource* a = source("a");
    AudioSource* b = source("b");
    a->loop = b->loop = true;
    a->play();
    b->play();
    // Switching the entity off silences the source at once, with no step in between.
    a->entity().setActive(false);
    EXPECT_FALSE(a->isPlaying());
    a->play();
    EXPECT_EQ(rec().plays().size(), 2u) << "an inactive source does not start";
    world().destroy(&b->entity());
    step();
    // One stop comes from switching off a, the other from destroying b. The refused play of a adds
    // none.
    EXPECT_EQ(rec().stops(), 2u);
}

TEST_F(AudioTest, TheListenerIsTheFirstActiveListener) {
    rec().clear();  // the audio system exists from here on
    step();
    EXPECT_EQ(rec().listener(), (engine::Vec3{0, 0, 0})) << "no listener: the ears stay at the origin";
    engine::Entity* ears = world().createEntity("ears");
    ears->addComponent<engine::AudioListener>();
    ears->transform().setPosition({1, 1, 1});
    step();
    EXPECT_EQ(rec().listener(), (engine::Vec3{1, 1, 1}));
    engine::Entity* later = world().createEntity("later");
    later->addComponent<engine::AudioListener>();
    later->transform().setPosition({5, 5, 5});
    step();
    // Two listeners are active here and the one created first wins, so adding another listener
    // does not move the ears.
    EXPECT_EQ(rec().listener(), (engine::Vec3{1, 1, 1})) << "the first active listener keeps the ears";
    ears->setActive(false);
    step();
    EXPECT_EQ(rec().listener(), (engine::Vec3{5, 5, 5}));
    ears->setActive(true);
    world().destroy(later);
    // Two steps pass before the check, so the test does not fix whether the ears move in the very
    // step that removes the entity.
    step();
    step();
    EXPECT_EQ(rec().listener(), (engine::Vec3{1, 1, 1})) << "back to the one active again";
    world().destroy(ears);
    step();
    step();
    EXPECT_EQ(rec().listener(), (engine::Vec3{1, 1, 1})) << "with none left, the ears stay where they were";
}

TEST_F(AudioTest, ContentNamesClipsAndUnknownOrBrokenClipsAreErrors) {
    resources().addScene("ok", R"({"entities": [{"name": "m", "components": [{"type": "AudioSource", "fields": {"clip": "Hum", "loop": true, "playOnAwake": true}}]}]})");
    ASSERT_TRUE(world().scenes().loadNow("ok")) << lastLogLine();
    // The one play comes from playOnAwake as the scene loads; nothing in the test calls play().
    EXPECT_EQ(rec().plays().size(), 1u);
    resources().addScene("bad", R"({"entities": [{"name": "m", "components": [{"type": "AudioSource", "fields": {"clip": "Nope"}}]}]})");
    EXPECT_FALSE(world().scenes().loadNow("bad"));
    EXPECT_TRUE(log_.contains("/entities/0/components/0/fields/clip: no sound clip named 'Nope'")) << lastLogLine();

    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("vextral-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds" / "ui");
    // The first 12 bytes pass as a RIFF/WAVE header and what follows is too short for a chunk, so
    // the error is the missing format chunk. The file lies in a subfolder but is asked for by its
    // bare name.
    std::ofstream(dir / "sounds" / "ui" / "Click.wav", std::ios::binary) << "RIFF....WAVEjunk";
    const auto good = engine::encodeWav(*tone("Good", 0.25f));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(dir / "sounds" / "Good.wav", std::ios::binary).write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    engine::Resources files(dir);
    const engine::AudioClipRef loaded = engine::loadClip(files, "Good");
    ASSERT_TRUE(loaded);
    EXPECT_FLOAT_EQ(loaded->length(), 0.25f);
    EXPECT_TRUE(loaded->samples.empty()) << "loading reads the header only";
    std::string error;
    auto samples = engine::readSamples(*loaded, error);
    ASSERT_TRUE(samples) << error;
    EXPECT_EQ(*samples, tone("Good", 0.25f)->samples) << "decoded on demand, as written";
    // 100 bytes keep the 44-byte header whole but only 56 of the 4000 bytes of samples. The clip's
    // header data is still right, and the failure shows only when the samples are read.
    std::filesystem::resize_file(dir / "sounds" / "Good.wav", 100);
    EXPECT_FALSE(engine::readSamples(*loaded, error)) << "a file cut short after loading";
    EXPECT_NE(error.find("Good.wav: cannot be read to the end of its samples"), std::string::npos) << error;
    EXPECT_FALSE(engine::loadClip(files, "Click"));
    EXPECT_TRUE(log_.contains("Click.wav: no format chunk")) << lastLogLine();

    // Content naming clips: a damaged one is left out and logged, a name with no file is a typo.
    engine::ReadContext ctx("list.json", &files);
    std::vector<engine::AudioClipRef> clips;
    // Four entries give three clips: Good, none, Good. Click is dropped and the later ones move
    // up, while the log's index 1 counts places in the JSON.
    engine::Codec<std::vector<engine::AudioClipRef>>::read(clips, engine::Json::parse(R"(["Good", "Click", null, "Good"])"), ctx);
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0]->name, "Good");
    EXPECT_FALSE(clips[1]) << "null stays a clip of none";
    EXPECT_TRUE(log_.contains("list.json/1: sound clip 'Click' is damaged and left out")) << lastLogLine();
    engine::AudioClipRef one;
    // A single field has no list to be dropped from, so a damaged clip leaves it empty instead of
    // throwing.
    engine::Codec<engine::AudioClipRef>::read(one, engine::Json("Click"), ctx);
    EXPECT_FALSE(one);
    // Click was asked for three times: directly, in the list and as a single field. One log line
    // shows that the failure is remembered.
    EXPECT_EQ(log_.count("Click.wav: no format chunk"), 1u) << "a damaged file is read and reported once";
    // "Clik" has no file at all, and that throws, unlike the damaged Click, which is only logged.
    EXPECT_THROW(engine::Codec<std::vector<engine::AudioClipRef>>::read(clips, engine::Json::parse(R"(["Good", "Clik"])"), ctx),
                 engine::ContentError);
    std::filesystem::remove_all(dir);
}

}  // namespace
