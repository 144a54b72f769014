// The level's hazards, props and strikes on small scenes: the eases and the value tween, the sliding
// doors, breakable props and their drops, kill boxes, projectiles, the power kill, the fly-over air
// strike, the dissolve, the automatic attack and the self-destruct timer.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "TraceRecorder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "game/core/Easing.h"
#include "game/core/HealthSystem.h"
#include "game/core/OTween.h"
#include "game/enemies/EnemyWaveSystem.h"
#include "game/enemies/GameManager.h"
#include "game/enemies/PracticeLevel.h"
#include "game/input/InputManager.h"
#include "game/level/Beam.h"
#include "game/level/BreakableObject.h"
#include "game/level/KillBox.h"
#include "game/level/PowerStrikeEffect.h"
#include "game/level/Projectile.h"
#include "game/level/SlidingDoor.h"
#include "game/level/air_strike_movement.h"
#include "game/meta/SavedKeys.h"
#include "game/core/UnitAnimator.h"
#include "game/decor/SimpleBlobShadow.h"
#include "game/player/PlayerCombat.h"
#include "game/meta/game_data.h"
#include "game/ui/IngameGui.h"

namespace {

using engine::Name;
using engine::Vec3;
using game::EaseType;
using game::OTween;

// What the test's receivers heard, with the game clock and real time of each.
struct Heard {
    // The text heardOf() matches in full. For the air strike it also carries the receiver's name,
    // as in "die S1", so the order of the calls can be read back.
    std::string what;
    float value = 0;
    Vec3 vector;
    // Both clocks are kept because they part company when the time scale is 0: time stands still
    // while realTime runs on. The tween and delay tests tell the two apart by this.
    float time = 0, realTime = 0;
};
// Shared by every Listener, as the engine creates the components from scene text and the test
// holds no pointer to them. It outlives a single test, so the fixture's constructor empties it.
std::vector<Heard> heard;

class Listener : public engine::Component {
public:
    void note(std::string what, float value = 0, Vec3 vector = {}) {
        heard.push_back({std::move(what), value, vector, world().time().time(), world().time().realtimeSinceStartup()});
    }
    void Started() { note("start"); }
    void Value(float v) { note("value", v); }
    void Vector(Vec3 v) { note("vector", 0, v); }
    void Ended() { note("end"); }
    void die_with_air_strike() { note("die " + entity().name()); }
    void play_request_air_support() { note("air support"); }
    // Messages find their receiver by the names given here, not by the C++ names. A new handler
    // must be added to this chain before a tween or a sendMessage can reach it.
    static void reflect(engine::TypeBuilder<Listener>& t) {
        t.method("Started", &Listener::Started)
            .method("Value", &Listener::Value)
            .method("Vector", &Listener::Vector)
            .method("Ended", &Listener::Ended)
            .method("die_with_air_strike", &Listener::die_with_air_strike)
            .method("play_request_air_support", &Listener::play_request_air_support);
    }
};

// Stands in for an enemy's hit reaction: the attacks that reach it.
class HitTaker : public engine::Component, public game::IDamagable<game::DamageObject> {
public:
    // Copies of the records in order of arrival, so a test can check both how often it was struck
    // and with what.
    std::vector<game::DamageObject> hits;
    void Hit(const game::DamageObject& d) override { hits.push_back(d); }
};

// Returns copies, so a result taken earlier does not grow as the test steps on. The text must
// match exactly: "die" alone does not find "die S1".
std::vector<Heard> heardOf(std::string_view what) {
    std::vector<Heard> out;
    for (const Heard& h : heard)
        if (h.what == what) out.push_back(h);
    return out;
}

class HazardsTest : public testing_support::GameTest {
protected:
    HazardsTest() {
        // The types must be registered under these names before a scene that mentions them is
        // loaded, hence in the constructor and not in the tests.
        engine::registerComponent<Listener>("TestListener");
        engine::registerComponent<HitTaker>("TestHitTaker");
        heard.clear();
    }
    // A scene of the given entities on a floor.
    void scene(const std::string& entities) {
        // The argument is a list of JSON objects separated by commas, without brackets. The
        // floor's collider is 1 high and centred at y -0.5, so its top is at y 0; it reaches 20 to
        // each side in x and 5 in z.
        loadScene("hazards", R"({"entities": [
          {"name": "Ground", "layer": "Environment", "position": [0, -0.5, 0],
           "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 10]}}]})" +
                                 (entities.empty() ? "" : ", " + entities) + "]}");
    }
    engine::Entity* find(const std::string& path) { return world().find(path); }
    int copiesOf(const std::string& name) {
        int n = 0;
        // Counts root entities with the plain name or the name followed by a space, which takes in
        // copies with a suffix but not a longer word such as DropBox. Entities already queued for
        // destruction are left out, so the count is right in the same frame.
        for (const engine::Entity* e : world().roots()) n += (e->name() == name || e->name().starts_with(name + " ")) && !e->destroyQueued();
        return n;
    }
    engine::Entity* copyOf(const std::string& name) {
        for (engine::Entity* e : world().roots())
            if ((e->name() == name || e->name().starts_with(name + " ")) && !e->destroyQueued()) return e;
        return nullptr;
    }
};

// ---- eases and the value tween ----

TEST(EaseTest, EveryEaseStartsAtItsBeginningAndEndsAtItsEnd) {
    for (int e = 0; e <= 6; ++e) {
        SCOPED_TRACE("ease " + std::to_string(e));
        const auto type = static_cast<EaseType>(e);
        // The arguments are time, start value, change and duration. The third number is a change,
        // not a target: from 2 with -5 over 1.5 s the end is -3, as the next line expects.
        EXPECT_NEAR(game::ease(type, 0, 2, -5, 1.5f), 2, 1e-4);
        EXPECT_NEAR(game::ease(type, 1.5f, 2, -5, 1.5f), -3, 1e-4);
    }
    EXPECT_EQ(game::ease(static_cast<EaseType>(7), 0.5f, 2, 5, 1), 0) << "an ease the list does not hold";
}

TEST(EaseTest, TheCurvesTakeTheirOwnWaysBetween) {
    struct Case {
        EaseType type;
        float atHalf;  // from 0 to 1 over 1 s
    };
    // At half time BounceOut is in its second arc, whose low point is at 1.5 / 2.75: 7.5625 *
    // 0.0455² + 0.75 is 0.7656, and BounceIn is 1 minus that, 0.2344. ElasticOut is 1/32 times the
    // sine of 150 degrees plus 1, so 1.0156, already past its target.
    const Case cases[] = {{EaseType::Linear, 0.5f},
                          {EaseType::CubicIn, 0.125f},
                          {EaseType::CubicOut, 0.875f},
                          {EaseType::BounceOut, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
                          {EaseType::BounceIn, 1 - (7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f)},
                          {EaseType::ElasticOut, std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.075f) * 2 * 3.14159265f / 0.3f) + 1}};
    for (const Case& c : cases) EXPECT_NEAR(game::ease(c.type, 0.5f, 0, 1, 1), c.atHalf, 1e-4) << static_cast<int>(c.type);
}

TEST_F(HazardsTest, ATweenOfTwoSecondsKeepsItsPaceOnRealTimeWhenTheGameStands) {
    scene(R"({"name": "Target", "components": [{"type": "TestListener"}]})");
    engine::Entity* target = find("Target");
    // With the game clock stopped, whatever progress the tween makes has to come from real time.
    // The zero delay matters too, since a delay runs on game time and would never pass here.
    world().time().setTimeScale(0);
    const std::string id = OTween::ValueTo(*target, EaseType::Linear, 0.0f, 10.0f, 2, 0, Name("Started"), Name("Value"), Name("Ended"));
    EXPECT_FALSE(id.empty());
    ASSERT_EQ(OTween::tweens.size(), 1u);
    EXPECT_EQ(OTween::tweens[0]->id, id);
    EXPECT_EQ(heardOf("start").size(), 1u) << "an undelayed tween starts at once";
    step(60);
    ASSERT_FALSE(heardOf("value").empty());
    EXPECT_NEAR(heardOf("value").back().value, 5, 0.1f) << "a second of real time is half the way";
    EXPECT_EQ(world().time().time(), 0) << "the game stood still all the while";
    // Together with the first 60 this is 121 steps, one more than the 2 s need, so that rounding
    // in the summed time cannot leave the tween a frame short of its end.
    step(61);
    ASSERT_EQ(heardOf("end").size(), 1u);
    EXPECT_NEAR(heardOf("end")[0].realTime, 2, 1.5 / 60);
    // Compared exactly: the final update has to be the end value itself, not the last eased value
    // before it.
    EXPECT_EQ(heardOf("value").back().value, 10) << "the last update is the end value";
    step(5);
    EXPECT_EQ(heardOf("end").size(), 1u);
    EXPECT_TRUE(OTween::tweens.empty());
    EXPECT_FALSE(target->getComponent<OTween>());
}

// Without an end callback a tween sent the end value for ever and stayed in the list; a tween whose entity
// went stayed there as a dead entry.
TEST_F(HazardsTest, EveryTweenEndsAndATweenWhoseEntityGoesLeavesTheList) {
    scene(R"({"name": "A", "components": [{"type": "TestListener"}]}, {"name": "B", "components": [{"type": "TestListener"}]})");
    // The empty names mean no start and no end callback. The tween still has to finish and remove
    // itself, which is the point of the checks below.
    OTween::ValueTo(*find("A"), EaseType::CubicOut, Vec3{0, 0, 0}, Vec3{1, 2, 3}, 0.5f, 0, {}, Name("Vector"), {});
    // At 5 s this tween could not have ended by itself within the test, so its absence from the
    // list after two steps can only come from the destroyed entity.
    OTween::ValueTo(*find("B"), EaseType::Linear, 0.0f, 1.0f, 5, 0, {}, Name("Value"), {});
    find("B")->destroy();
    step(2);
    EXPECT_EQ(OTween::tweens.size(), 1u) << "B's tween went with B";
    step(40);
    const auto vectors = heardOf("vector");
    ASSERT_FALSE(vectors.empty());
    EXPECT_EQ(vectors.back().vector, (Vec3{1, 2, 3}));
    const std::size_t updates = vectors.size();
    step(10);
    EXPECT_EQ(heardOf("vector").size(), updates) << "the finished tween sends nothing more";
    EXPECT_TRUE(OTween::tweens.empty());
    EXPECT_FALSE(find("A")->getComponent<OTween>());
}

TEST_F(HazardsTest, ATweenWaitsItsDelayOnGameTime) {
    scene(R"({"name": "Target", "components": [{"type": "TestListener"}]})");
    OTween::ValueTo(*find("Target"), EaseType::Linear, 0.0f, 1.0f, 1, 0.5f, Name("Started"), Name("Value"), {});
    // Only the delay depends on game time. A full second of real time passes here, twice the
    // delay, and not even the start may be reported.
    world().time().setTimeScale(0);
    step(60);
    EXPECT_TRUE(heard.empty()) << "no game time has passed";
    world().time().setTimeScale(1);
    // 31 steps are just over the half second of delay. Game time stood at 0 until now, so the
    // start is expected at about 0.5 on that clock.
    step(31);
    ASSERT_EQ(heardOf("start").size(), 1u);
    EXPECT_NEAR(heardOf("start")[0].time, 0.5f, 1.5 / 60);
}

// ---- doors ----

class DoorTest : public HazardsTest {
protected:
    // A door of translateValue 3 under a parent turned by `yaw`, opening in 0.5 s and standing open 1 s.
    game::SlidingDoor& door(const std::string& type, float yaw = 0) {
        // The type also picks the manager, HoriDoorManager for DoorHori and VertDoorManager for
        // anything else. The manager's volume is 2 m high around y 1, and the walker starts at y 5
        // above it, so gravity brings it in without further help.
        scene(R"({"name": "Frame", "rotation": [0, )" + std::to_string(yaw) + R"(, 0], "position": [1, 0, -3], "children": [
                   {"name": "Door", "position": [0.3, 1.1, 0.7],
                    "components": [{"type": ")" + type + R"(", "fields": {"translateValue": 3, "easeTime": 0.5, "waitTime": 1, "ease": "CubicOut"}}]}]},
                 {"name": "Manager", "position": [6, 1, 0],
                  "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
                                 {"type": ")" + std::string(type == "DoorHori" ? "HoriDoorManager" : "VertDoorManager") +
              R"(", "fields": {"door1": "Frame/Door"}}]},
                 {"name": "Walker", "position": [6, 5, 0],
                  "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "fields": {"radius": 0.3}}]})");
        // One frame passes before the door is handed out, as the tests read its StartlocalPos
        // straight away. The reference lasts until the next call, which loads a new scene.
        step();
        return *find("Frame/Door")->getComponent<game::SlidingDoor>();
    }
    // Counts tween components on the door itself, so it shows two tweens fighting over one door,
    // where the phase alone would not.
    int tweensOn(game::SlidingDoor& d) { return static_cast<int>(d.entity().getComponents<OTween>().size()); }
};

TEST_F(DoorTest, ABodyInTheTriggerOpensTheDoorAlongItsNegativeAxisAndItReturnsExactlyToItsStart) {
    struct Case {
        const char* type;
        float yaw;
        Vec3 openedBy;  // the local offset when open: -3 along the axis turned by the parent
    };
    // Under a parent turned by 90 degrees the door's x axis points along world -z, and -3 times
    // that is (0, 0, 3). This offset is added to the local position as it stands, so the expected
    // value is not (-3, 0, 0) in that case.
    const Case cases[] = {{"DoorHori", 0, {-3, 0, 0}}, {"DoorHori", 90, {0, 0, 3}}, {"DoorVert", 0, {0, -3, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " turned " + std::to_string(c.yaw));
        game::SlidingDoor& d = door(c.type, c.yaw);
        const Vec3 start = d.StartlocalPos;
        EXPECT_EQ(start, (Vec3{0.3f, 1.1f, 0.7f}));
        EXPECT_EQ(d.phase(), game::SlidingDoor::Phase::Closed);
        // Within these 90 steps the walker has to fall to y 2 and the door to take its 30 steps to
        // open, while its one second of waiting must not yet be over when the phase is checked.
        step(90);  // the walker falls into the manager's volume
        ASSERT_EQ(d.phase(), game::SlidingDoor::Phase::Open) << "the opening took half a second";
        EXPECT_NEAR(Vec3::distance(d.transform().localPosition(), start + c.openedBy), 0, 1e-4);
        EXPECT_EQ(d.endlocalPos, d.transform().localPosition());
        step(60);
        EXPECT_NE(d.phase(), game::SlidingDoor::Phase::Open) << "it stood open for a second";
        step(40);
        EXPECT_EQ(d.phase(), game::SlidingDoor::Phase::Closed);
        EXPECT_EQ(d.transform().localPosition(), start) << "exactly where it started";
        EXPECT_TRUE(OTween::tweens.empty());
    }
}

// A second request used to start a second tween on the moving door, the two fighting over its place.
TEST_F(DoorTest, ARequestWhileTheDoorMovesOrStandsOpenIsIgnored) {
    game::SlidingDoor& d = door("DoorHori");
    const Vec3 start = d.StartlocalPos;
    d.OpenDoor();
    // The steps are placed within the cycle of 30 frames opening, 60 waiting and 30 closing. Frame
    // 10 is in the opening, frame 40 in the wait, frame 110 in the closing and frame 150 after the
    // end.
    step(10);
    d.OpenDoor();
    EXPECT_EQ(tweensOn(d), 1) << "opening";
    step(30);
    ASSERT_EQ(d.phase(), game::SlidingDoor::Phase::Open);
    d.OpenDoor();
    // No tween exists while the door stands open, so a count of 0 shows that the request neither
    // restarted the movement nor began the return early.
    EXPECT_EQ(tweensOn(d), 0) << "standing open";
    step(70);
    ASSERT_EQ(d.phase(), game::SlidingDoor::Phase::Closing);
    d.OpenDoor();
    EXPECT_EQ(tweensOn(d), 1) << "closing";
    step(40);
    EXPECT_EQ(d.transform().localPosition(), start);
    d.OpenDoor();
    EXPECT_EQ(d.phase(), game::SlidingDoor::Phase::Opening) << "a closed door opens again";
}

TEST_F(DoorTest, TheDoorMovesWhileTheGameIsPausedButWaitsOnGameTime) {
    game::SlidingDoor& d = door("DoorHori");
    world().time().setTimeScale(0);
    d.OpenDoor();
    step(40);
    EXPECT_EQ(d.phase(), game::SlidingDoor::Phase::Open) << "the movement runs on real time";
    // 120 steps are twice the waiting time of 1 s, yet the door must not close, because no game
    // time passes while the scale is 0.
    step(120);
    EXPECT_EQ(d.phase(), game::SlidingDoor::Phase::Open) << "the wait runs on game time";
}

// ---- breakable props ----

class PropTest : public HazardsTest {
protected:
    PropTest() {
        resources().addTemplate("Broken", R"({"name": "Broken"})");
        // The drop has a Rigidbody because the prop gives it an upward velocity, and no gravity so
        // that nothing pulls it back down during a test.
        resources().addTemplate("Drop", R"({"name": "Drop", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
                                                                           {"type": "SphereCollider", "fields": {"radius": 0.2}}]})");
    }
    // Each call loads a fresh scene, so the pieces and drops of an earlier case are not counted in
    // the next. The crate stands at x 2, which the test of the broken copy's facing relies on. A
    // reference from an earlier call must not be used again.
    game::BreakableObject& prop(float chance, bool destroyOnHit = false) {
        scene(R"({"name": "Crate", "position": [2, 0.5, -1], "components": [{"type": "BoxCollider"},
                   {"type": "BreakableObject", "fields": {"destroyedGO": "Broken", "orientToImpactDir": true, "spawnItem": "Drop",
                     "spawnChance": )" + std::to_string(chance) + R"(, "destroyOnHit": )" + (destroyOnHit ? "true" : "false") + R"(}}]},
                 {"name": "Attacker", "position": [2, 0, 1]})");
        step();
        return *find("Crate")->getComponent<game::BreakableObject>();
    }
    game::DamageObject blow() { return game::DamageObject(10, find("Attacker")); }
};

TEST_F(PropTest, TheDropFollowsTheChance) {
    struct Case {
        float chance;
        int least, most;  // drops of 200 hits, one a seed
    };
    for (const Case& c : {Case{100, 200, 200}, Case{0, 0, 0}, Case{50, 70, 130}}) {
        SCOPED_TRACE("chance " + std::to_string(c.chance));
        game::BreakableObject& p = prop(c.chance);
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            // A fixed seed before each hit makes the drops the same in every run. For a chance of
            // 50 about 100 of 200 are expected with a spread of about 7, so the limits of 70 and
            // 130 are some four spreads away.
            engine::Random::seed(seed);
            p.Hit(blow());
        }
        const int drops = copiesOf("Drop");
        EXPECT_GE(drops, c.least);
        EXPECT_LE(drops, c.most);
        EXPECT_EQ(copiesOf("Broken"), 200) << "a prop that stays breaks again at every hit";
    }
}

TEST_F(PropTest, TheDropPopsUpFromTheProp) {
    game::BreakableObject& p = prop(100);
    p.Hit(blow());
    engine::Entity* drop = copyOf("Drop");
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->transform().position(), (Vec3{2, 0.5f, -1}));
    // Read before any step, so this is the velocity the prop gave, not what the physics made of
    // it.
    EXPECT_EQ(drop->getComponent<engine::Rigidbody>()->velocity(), (Vec3{0, 8, 0}));
}

TEST_F(PropTest, TheBrokenCopyTurnsTowardsTheAttackersSide) {
    struct Case {
        float attackerX;
        float facingZ;
    };
    // The crate is at x 2. An attacker at 5, or level with it at 2, turns the broken copy to +z,
    // and one at -1 turns it to -z; the equal case belongs to the positive side.
    for (const Case& c : {Case{2, 1}, Case{5, 1}, Case{-1, -1}}) {
        SCOPED_TRACE("attacker at x " + std::to_string(c.attackerX));
        game::BreakableObject& p = prop(0);
        find("Attacker")->transform().setPosition({c.attackerX, 0, 1});
        p.Hit(blow());
        engine::Entity* broken = copyOf("Broken");
        ASSERT_TRUE(broken);
        EXPECT_NEAR(Vec3::distance(broken->transform().forward(), {0, 0, c.facingZ}), 0, 1e-5);
    }
}

TEST_F(PropTest, APropStandsOnTheDestroyableLayerAndOneThatGoesOnAHitBreaksOnce) {
    game::BreakableObject& p = prop(100, true);
    EXPECT_EQ(p.entity().layer(), engine::Layers::DestroyableObject);
    // No step lies between the two blows, so the crate is still there, queued for destruction,
    // when the second arrives. That blow must leave no further pieces and no further drop; the
    // entity itself goes with the step below.
    p.Hit(blow());
    p.Hit(blow());  // a second blow of the same frame
    EXPECT_EQ(copiesOf("Broken"), 1);
    EXPECT_EQ(copiesOf("Drop"), 1);
    step();
    EXPECT_FALSE(find("Crate"));
}

// ---- kill boxes ----

TEST_F(HazardsTest, AKillBoxRemovesWhateverFallsInEvenWithBothFlagsOff) {
    // The box covers y -4 to -2, below the floor, and the barrel starts inside it at -2.5. The
    // barrel has neither a tag nor health, so it stands for any loose body.
    scene(R"({"name": "Pit", "position": [0, -3, 0], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 2, 4]}},
                                                                  {"type": "KillBox"}]},
             {"name": "Barrel", "position": [0, -2.5, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})");
    step(3);
    EXPECT_FALSE(find("Barrel"));
}

TEST_F(HazardsTest, AKillBoxThatRestartsReloadsTheLevelOnce) {
    resources().setBuildList({"hazards"});
    scene(R"({"name": "Pit", "position": [0, -3, 0], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 2, 4]}},
                                                                  {"type": "KillBox", "fields": {"RestartOnEnemyKill": true}}]},
             {"name": "Grunt", "tag": "Enemy", "position": [0, -2.5, 0.5], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"},
                                                                                      {"type": "HealthSystem", "fields": {"is_enemy": true}}]},
             {"name": "Grunt2", "tag": "Enemy", "position": [0.5, -2.5, -0.5], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"},
                                                                                          {"type": "HealthSystem", "fields": {"is_enemy": true}}]})");
    const int id = world().scenes().activeScene().id;
    // Stops at the first frame with a new scene id. The reloaded scene holds the same two grunts
    // in the same pit, so stepping on would set off the next reload and spoil the count.
    for (int frame = 0; frame < 10 && world().scenes().activeScene().id == id; ++frame) step();
    // Each load raises the id by one. Both grunts are in the pit together, and a reload for each
    // would give id + 2.
    EXPECT_EQ(world().scenes().activeScene().id, id + 1) << "without the menus' fader the level reloads at once, once for both";
}

// Level 1 of the game's own content, started.
class LevelHazardsTest : public testing_support::ContentTest {
protected:
    // The order matters: the level number is set before the scene is loaded, and a frame passes
    // before the click on the start button. Tests that want to change a template or start a
    // recorder do so before calling this.
    void startLevel() {
        game::game_data::Instance(world()).level_no = 1;
        load("1");
        step();
        click("start_btn");
        step();
    }
    // A pit below the floor at `x`; what is put there has fallen in.
    Vec3 pitAt(float x) {
        // Built in code because the level comes from the game's own content. The box is 2 m high
        // around y -6, and the returned point is its centre, so a body placed there is inside from
        // the first physics step.
        engine::Entity* pit = world().createEntity("Pit");
        const Vec3 at{x, -6, 0};
        pit->transform().setPosition(at);
        auto* box = pit->addComponent<engine::BoxCollider>();
        box->setSize({3, 2, 3});
        box->setTrigger(true);
        pit->addComponent<game::KillBox>();
        return at;
    }
    // Checks the condition before each step, so it may not step at all. Running out of time is not
    // reported, and callers have to assert the outcome afterwards. The limit is on game time, so
    // the clock must be running unless the condition comes true by itself.
    void stepUntil(double seconds, const std::function<bool()>& done) {
        const double until = world().time().timeAsDouble() + seconds;
        while (!done() && world().time().timeAsDouble() < until) step();
    }
};

// A kill box used to destroy every body: a player that fell in left the level with no result, and an
// enemy that fell in never died, so its wave never ended.
TEST_F(LevelHazardsTest, APlayerWhoFallsInLosesTheLevel) {
    startLevel();
    // Held as a Ref so that the test can tell at the end whether the player's entity still exists.
    // The kill box may only take its health, not remove it.
    const engine::Ref<engine::Entity> fallen(player());
    fallen->transform().setPosition(pitAt(-8));
    auto* gui = world().findComponent<game::IngameGui>();
    stepUntil(6, [&] { return gui->result().has_value(); });
    ASSERT_TRUE(gui->result()) << "the level ends";
    EXPECT_FALSE(gui->result()->won);
    EXPECT_TRUE(fallen) << "the player goes by its own death";
    EXPECT_EQ(fallen->getComponent<game::HealthSystem>()->CurrentHp, 0);
}

TEST_F(LevelHazardsTest, EnemiesWhoFallInDieAndTheirWaveEnds) {
    startLevel();
    auto* waves = world().findComponent<game::EnemyWaveSystem>();
    // The list is taken before the fall and used just to place the two bodies. Afterwards the tag
    // is searched anew, since a dead enemy must no longer be found under it.
    const auto enemies = world().findAllWithTag(Name("Enemy"));
    ASSERT_EQ(enemies.size(), 2u) << "level 1's first wave";
    const Vec3 pit = pitAt(8);
    for (engine::Entity* e : enemies) e->transform().setPosition(pit);
    stepUntil(1, [&] { return waves->currentWave == 1; });
    EXPECT_EQ(waves->currentWave, 1) << "the first wave is over";
    EXPECT_EQ(game::GameManager::total_enemies_killed, 2);
    EXPECT_TRUE(world().findAllWithTag(Name("Enemy")).empty());
}

// A dead enemy lies 2 s, dissolves over the 2 s of its beam-out, its shadow with it, and goes only then; its
// kill, and the end of its wave, count at its death, and once dead it is no enemy the game looks for.
TEST_F(LevelHazardsTest, ADeadEnemyDissolvesBeforeItGoesAndCountsAtItsDeath) {
    // Created before the level starts, so that no death or destruction can go by unrecorded.
    testing_support::TraceRecorder trace;
    startLevel();
    auto* waves = world().findComponent<game::EnemyWaveSystem>();
    std::vector<engine::Ref<engine::Entity>> bodies;
    std::vector<engine::Ref<engine::MeshRenderer>> parts, shadows;
    for (engine::Entity* e : world().findAllWithTag(Name("Enemy"))) {
        bodies.emplace_back(e);
        // One torso and one shadow are kept for each enemy, in the order of the bodies. The loop
        // further down uses one index for all three lists, so this needs exactly one Beam part
        // named Torso in each enemy.
        for (game::Beam* part : e->getComponentsInChildren<game::Beam>(true))
            if (part->entity().name() == "Torso") parts.emplace_back(part->getComponent<engine::MeshRenderer>());
        shadows.emplace_back(e->getComponentInChildren<game::SimpleBlobShadow>()->getComponent<engine::MeshRenderer>());
    }
    ASSERT_EQ(bodies.size(), 2u) << "level 1's first wave";
    // The starting alphas are read before the deaths, as the fade is judged against them and not
    // against fixed numbers.
    const float opaque = parts[0]->color.a, shade = shadows[0]->color.a;
    for (const auto& body : bodies) body->getComponent<game::HealthSystem>()->SubstractHealth(600000);
    const double died = world().time().timeAsDouble();
    // Turns a time since death into the time still to run: if half a second has gone by, asking
    // for 3 runs another 2.5 s. The condition is never true, so the full time is stepped, and a
    // moment already past costs no step.
    const auto secondsAfterDeath = [&](double s) { stepUntil(died + s - world().time().timeAsDouble(), [] { return false; }); };
    step();
    EXPECT_EQ(game::GameManager::total_enemies_killed, 2);
    EXPECT_EQ(trace.of("death").size(), 2u);
    stepUntil(1, [&] { return waves->currentWave == 1; });
    EXPECT_EQ(waves->currentWave, 1) << "the wave ends with its last death";

    // Three seconds are the 2 s of lying plus 1 s of the 2 s fade, so the alpha should be half of
    // what it was. The limit of 5 % of the starting alpha leaves room for a few frames of delay.
    secondsAfterDeath(3);  // halfway through the dissolve
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        ASSERT_TRUE(bodies[i]) << "still dissolving";
        EXPECT_EQ(bodies[i]->tag(), Name("Dead"));
        EXPECT_TRUE(parts[i]->enabled());
        EXPECT_NEAR(parts[i]->color.a, opaque / 2, opaque * 0.05f);
        EXPECT_NEAR(shadows[i]->color.a, shade / 2, shade * 0.05f) << "the shadow fades with the body";
    }
    EXPECT_TRUE(trace.of("destroy").empty());
    // The body goes at 2 + 2 = 4 s, and the extra tenth allows for frame rounding.
    secondsAfterDeath(4.1);
    for (const auto& body : bodies) EXPECT_FALSE(body) << "gone once dissolved";
    EXPECT_EQ(trace.of("destroy").size(), 2u);
}

TEST_F(LevelHazardsTest, APunchBreaksTheLevelsCrateWhichLeavesItsPlanks) {
    startLevel();
    game::playWithoutWaves(world());
    // The crate is placed 0.9 m from the player towards -x, within reach of a punch without
    // walking. The Ref shows later that the blow removed it.
    const engine::Ref<engine::Entity> crate(world().spawn("Crate", player()->transform().position() + Vec3{-0.9f, 0, 0}, engine::Quat::identity()));
    ASSERT_TRUE(crate);
    step(20);
    EXPECT_EQ(crate->layer(), engine::Layers::DestroyableObject);
    game::InputManager::CombatInputEvent(game::INPUTACTION::PUNCH);
    step(40);
    EXPECT_FALSE(crate) << "the crate went at the blow";
    bool planks = false;
    // The pieces are found by the beginning of their name, so a suffix on the copy does not
    // matter.
    for (const engine::Entity* e : world().roots()) planks = planks || e->name().starts_with("CrateBroken");
    EXPECT_TRUE(planks);
}

// The level's POWER button reaches the strike entity of the scene: the fire and the fly-over come, and
// the first wave has fallen once the fire has stopped.
TEST_F(LevelHazardsTest, ThePowerButtonKillsTheWaveByTheTimeTheFireStops) {
    startLevel();
    ASSERT_EQ(world().findAllWithTag(Name("Enemy")).size(), 2u);
    click("power_btn");
    step();
    bool fire = false, aircraft = false;
    for (const engine::Entity* e : world().roots()) {
        fire = fire || e->name().starts_with("PowerStrikeFire");
        aircraft = aircraft || e->name().starts_with("AirStrike");
    }
    EXPECT_TRUE(fire);
    EXPECT_TRUE(aircraft);
    // With the step after the click this makes 156 frames, or 2.6 s, just past the 2.5 s of fire.
    // The enemies must be gone by then, whichever of fire and meteors struck them.
    step(155);  // the fire burns 2.5 s (its meteors may strike one sooner)
    EXPECT_TRUE(world().findAllWithTag(Name("Enemy")).empty());
    EXPECT_EQ(game::GameManager::total_enemies_killed, 2);
}

// ---- projectiles ----

TEST_F(LevelHazardsTest, ThePlayersShotLeavesTheMuzzleAlongItsFacingWithTheWeaponsRecordAndTheSelectedWeaponsDamage) {
    resources().addTemplate("TestShot", R"({"name": "TestShot", "components": [{"type": "Projectile"}]})");
    startLevel();
    // Weapon 3 rolls 200 to 220, as the table in the next test shows. The gun's own record says 1,
    // so a damage in that range can only come from the selected weapon.
    world().prefs().setInt(game::keys::weapon_sel, 3);
    auto* combat = player()->getComponent<game::PlayerCombat>();
    ASSERT_TRUE(combat->weaponBone);
    engine::Entity* muzzle = world().createEntity("Muzzle", combat->weaponBone.get());
    muzzle->transform().setLocalPosition({0.6f, 0, 0});
    // The marker component makes this child of the weapon bone the place where the shot appears.
    // Its offset of 0.6 sets it apart from the bone itself, so the position check can tell the
    // two.
    muzzle->addComponent<game::ProjectileSpawnPos>();
    game::Weapon gun;
    gun.damageObject = game::DamageObject(1, player());
    gun.damageObject.animTrigger = "Shoot";
    // The record is filled in before it is assigned here. The shot must then carry over its
    // trigger name and inflictor, with the damage alone replaced by the roll.
    combat->currentWeapon = gun;
    combat->currentDirection = game::DIRECTION::Left;
    player()->getComponent<game::UnitAnimator>()->SpawnProjectile("TestShot");
    engine::Entity* shot = nullptr;
    for (engine::Entity* e : world().roots())
        if (e->name() == "TestShot") shot = e;
    ASSERT_TRUE(shot);
    // Exact, because no step has run since the shot was made and it has not moved yet.
    EXPECT_EQ(shot->transform().position(), muzzle->transform().position());
    const auto* projectile = shot->getComponent<game::Projectile>();
    EXPECT_EQ(projectile->direction, game::DIRECTION::Left);
    EXPECT_EQ(projectile->damage.animTrigger, "Shoot");
    EXPECT_EQ(projectile->damage.inflictor.get(), player());
    EXPECT_GE(projectile->damage.damage, 200);
    EXPECT_LE(projectile->damage.damage, 220);
}

TEST_F(HazardsTest, AShotsDamageIsRolledFromTheSelectedWeapon) {
    struct Case {
        int weapon;
        int least, most;
    };
    // Both limits are included. Weapons 0 and 1 share a range, and 7 has no roll, so the
    // damage_of_bullet set beforehand stays at 77.
    const Case cases[] = {{0, 30, 40},    {1, 30, 40},    {2, 90, 100},   {3, 200, 220},
                          {4, 300, 320},  {5, 450, 500},  {6, 550, 649},  {7, 77, 77}};
    scene(R"({"name": "Shot", "components": [{"type": "Projectile"}]})");
    auto* shot = find("Shot")->getComponent<game::Projectile>();
    for (const Case& c : cases) {
        SCOPED_TRACE("weapon " + std::to_string(c.weapon));
        world().prefs().setInt(game::keys::weapon_sel, c.weapon);
        int least = 1 << 30, most = -1;
        // Enough rolls to meet both ends of the widest range. With 100 even values from 550 to
        // 649, the chance of missing a given one is 0.99 to the power 2000, about two in a
        // billion.
        for (int i = 0; i < 2000; ++i) {
            // Set again for each roll, since SetDamage writes its result into this field. Without
            // it weapon 7 would not show that it leaves the value alone.
            shot->damage_of_bullet = 77;
            shot->SetDamage(game::DamageObject(5, nullptr));
            EXPECT_EQ(shot->damage.damage, shot->damage_of_bullet);
            least = std::min(least, shot->damage_of_bullet);
            most = std::max(most, shot->damage_of_bullet);
        }
        EXPECT_EQ(least, c.least);
        EXPECT_EQ(most, c.most);
    }
}

TEST_F(HazardsTest, AShotFliesItsWayAndHandsItsRecordToTheEnemyItReaches) {
    // The crate stands in the line of flight before the enemy and can take hits as well, but it
    // has no Enemy tag. It shows that the shot picks its target by more than the first body it
    // meets.
    scene(R"({"name": "Shot", "position": [0, 1, 0], "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
               {"type": "SphereCollider", "fields": {"radius": 0.1}},
               {"type": "Projectile", "fields": {"speed": 12, "direction": "Left", "destroyOnHit": true}}]},
             {"name": "Crate", "position": [2, 1, 0], "components": [{"type": "BoxCollider"}, {"type": "TestHitTaker"}]},
             {"name": "Foe", "tag": "Enemy", "position": [4, 1, 0], "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
               {"type": "BoxCollider"}, {"type": "TestHitTaker"}]})");
    find("Shot")->getComponent<game::Projectile>()->damage = game::DamageObject(42, nullptr);
    // At 12 m/s three steps are 0.6 m, short of the crate at x 2, so the velocity is read in free
    // flight.
    step(3);
    EXPECT_NEAR(find("Shot")->getComponent<engine::Rigidbody>()->velocity().x, 12, 1e-4) << "Left is world +x";
    // The scene leaves isTrigger unset, so the projectile has to set it. As a trigger the shot
    // passes through the crate instead of stopping at it.
    EXPECT_TRUE(find("Shot")->getComponent<engine::Collider>()->isTrigger);
    step(30);
    EXPECT_TRUE(find("Crate")->getComponent<HitTaker>()->hits.empty()) << "only enemies take a shot";
    const auto& hits = find("Foe")->getComponent<HitTaker>()->hits;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].damage, 42);
    EXPECT_FALSE(find("Shot")) << "a shot that goes on a hit went";
}

// ---- the power kill ----

class PowerKillTest : public HazardsTest {
protected:
    PowerKillTest() {
        // The short times make the phases easy to place: the fire stops after 1 s, and the entity
        // goes after a further 0.5 s and 2 s, at 3.5 s in all.
        resources().addTemplate("Fire", R"({"name": "Fire", "components": [{"type": "ParticleEmitter"},
                                                  {"type": "PowerStrikeEffect", "fields": {"duration": 1, "stopTime": 0.5}}]})");
        resources().addTemplate("Grunt", R"({"name": "Grunt", "tag": "Enemy", "components": [
                                                  {"type": "HealthSystem", "fields": {"is_enemy": true, "MaxHp": 500, "CurrentHp": 500}}]})");
    }
    void field() {
        scene(R"({"name": "Player", "tag": "Player", "position": [3, 0, 1]},
                 {"name": "Strike", "components": [{"type": "InstantPowerStrike", "fields": {"FireEffect": "Fire"}}]},
                 {"name": "Boss", "tag": "Enemy", "components": [{"type": "HealthSystem", "fields": {"is_enemy": true, "is_Boss": true, "MaxHp": 90000, "CurrentHp": 90000}}]},
                 {"template": "Grunt"})");
        step();
    }
    int hp(engine::Entity* e) { return e->getComponent<game::HealthSystem>()->CurrentHp; }
};

TEST_F(PowerKillTest, EveryEnemyOnTheFieldAsTheFireStopsDiesAndOnlyThey) {
    field();
    find("Strike")->sendMessage(Name("StartCurrent"));
    engine::Entity* fire = copyOf("Fire");
    ASSERT_TRUE(fire);
    // The player is at x 3 and five metres to -x is -2; y and z are the player's own.
    EXPECT_EQ(fire->transform().position(), (Vec3{-2, 0, 1})) << "five metres to the player's screen right";
    step(30);
    // Spawned halfway through the fire, after the strike began. It has to die with the others,
    // which shows that the enemies are gathered when the fire stops and not when it starts.
    engine::Entity* comesWhileItBurns = world().spawn("Grunt");
    // This brings the count to 58 frames, just before the stop at 60, and the next 3 steps go just
    // past it.
    step(28);
    EXPECT_EQ(hp(find("Boss")), 90000) << "nothing before the fire stops";
    step(3);
    EXPECT_EQ(hp(find("Boss")), 0);
    EXPECT_TRUE(game::HealthSystem::is_Boss_Done);
    EXPECT_EQ(hp(find("Grunt")), 0);
    EXPECT_EQ(hp(comesWhileItBurns), 0);
    // Spawned at frame 61, right after the kill. Its health has to stay at 500 through the rest of
    // the fire's life.
    engine::Entity* comesAfter = world().spawn("Grunt");
    EXPECT_FALSE(fire->getComponent<engine::ParticleEmitter>()->playing);
    // Frame 206 is 3.43 s, just inside the 3.5 s the fire lasts, and the 10 further steps reach
    // 3.6 s, when it must be gone.
    step(60 * 2 + 25);
    EXPECT_EQ(hp(comesAfter), 500) << "an enemy that came after the fire stopped is untouched";
    EXPECT_TRUE(copyOf("Fire")) << "the embers last the stop time and 2 s more";
    step(10);
    EXPECT_FALSE(copyOf("Fire"));
}

TEST_F(PowerKillTest, AFireballStopsTheEnemyItStrikesAndKillsIt) {
    scene(R"({"name": "Grunt", "tag": "Enemy", "position": [0, 0.5, 0], "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
               {"type": "SphereCollider"}, {"type": "HealthSystem", "fields": {"is_enemy": true, "MaxHp": 500, "CurrentHp": 500}}]},
             {"name": "Meteor", "position": [0, 3, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.3}},
               {"type": "PowerStrikeFireball"}]})");
    // A second is enough for the meteor to fall from y 3 onto the grunt at y 0.5, which has no
    // gravity and waits in place.
    step(60);
    auto* rb = find("Grunt")->getComponent<engine::Rigidbody>();
    EXPECT_EQ(hp(find("Grunt")), 0);
    EXPECT_FALSE(rb->detectCollisions);
    EXPECT_FALSE(rb->useGravity);
}

// ---- the fly-over air strike ----

TEST_F(HazardsTest, TheAirStrikeWaitsFliesOverThePlayerCallsTheSoldiersAndGoes) {
    resources().addTemplate("Plane", R"({"name": "Plane", "rotation": [0, 90, 0], "components": [{"type": "air_strike_movement"}]})");
    scene(R"({"name": "Player", "tag": "Player", "position": [3, 0, 1]},
             {"name": "Radio", "tag": "interactive_sound", "components": [{"type": "TestListener"}]},
             {"name": "S1", "tag": "enemy_soldier", "components": [{"type": "TestListener"}]},
             {"name": "S2", "tag": "enemy_soldier", "components": [{"type": "TestListener"}]},
             {"name": "S3", "tag": "enemy_soldier", "components": [{"type": "TestListener"}]})");
    engine::Entity* plane = world().spawn("Plane");
    step();
    auto* strike = plane->getComponent<game::air_strike_movement>();
    // Turned a quarter round, its forward axis seen from itself is the world's -x: it flies along x.
    EXPECT_NEAR(Vec3::distance(strike->start_pos, {53, 0, 1}), 0, 1e-3);
    EXPECT_NEAR(Vec3::distance(strike->final_pos, {-147, 0, 1}), 0, 1e-3);
    EXPECT_EQ(plane->transform().position(), strike->start_pos);
    EXPECT_NEAR(Vec3::distance(plane->transform().forward(), {-1, 0, 0}), 0, 1e-4) << "it looks at the player";
    EXPECT_EQ(heardOf("air support").size(), 1u);
    // With the first step this is 89 frames, or 1.48 s, one frame short of the wait of 1.5 s.
    step(88);
    EXPECT_FALSE(strike->can_move);
    EXPECT_EQ(plane->transform().position(), strike->start_pos) << "it waits a second and a half";
    float lastX = plane->transform().position().x;
    bool overThePlayer = false;
    // The 200 m at 120 m/s take 1.67 s, or 100 frames, so 120 steps see the whole flight with some
    // to spare.
    for (int i = 0; i < 120; ++i) {
        step();
        const float x = plane->transform().position().x;
        EXPECT_LE(lastX - x, 120.0f / 60 + 1e-3) << "at most 120 m/s";
        // The plane moves up to 2 m a frame and need not stop at x 3 exactly, so the pass is found
        // by the frame in which x goes from above 3 to 3 or below.
        overThePlayer = overThePlayer || (x <= 3 && lastX > 3);
        lastX = x;
    }
    EXPECT_TRUE(overThePlayer);
    EXPECT_NEAR(lastX, -147, 1e-3) << "it reached the far end";
    std::vector<std::string> calls;
    for (const Heard& h : heard)
        if (h.what.starts_with("die ")) calls.push_back(h.what);
    // Compared as a list, so this checks that each soldier is called once and in the order of the
    // scene.
    EXPECT_EQ(calls, (std::vector<std::string>{"die S1", "die S2", "die S3"}));
    const auto first = heardOf("die S1"), third = heardOf("die S3");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_NEAR(first[0].time, 1.5f + 2.0f / 60, 1.5 / 60) << "from the first flying frame";
    EXPECT_NEAR(third[0].time - first[0].time, 0.2f, 1.5 / 60) << "0.1 s apart";
    // The frames so far are 1 + 88 + 120 + 240 = 449, or 7.48 s, and the plane is still there. The
    // next 40 make 8.15 s, past its 8 s.
    step(60 * 4);
    EXPECT_TRUE(copyOf("Plane"));
    step(40);
    EXPECT_FALSE(copyOf("Plane")) << "gone 8 s after it started";
}

// ---- the dissolve, the automatic attack and the timer ----

TEST_F(HazardsTest, BeamOutDissolvesEveryPartOverTwoSeconds) {
    scene(R"({"name": "Unit", "components": [{"type": "BeamController"}], "children": [
               {"name": "Head", "components": [{"type": "MeshRenderer", "fields": {"color": [1, 0, 0, 0.8]}}, {"type": "Beam"}]},
               {"name": "Body", "components": [{"type": "MeshRenderer", "fields": {"color": [0, 1, 0, 1]}}, {"type": "Beam"}]}]})");
    step();
    auto* controller = find("Unit")->getComponent<game::BeamController>();
    ASSERT_EQ(controller->BeamObjects.size(), 2u);
    // The argument asks for the parts to be destroyed once the dissolve is over. The unit that
    // holds them must stay.
    find("Unit")->sendMessage(Name("BeamOut"), true);
    auto* head = find("Unit/Head")->getComponent<engine::MeshRenderer>();
    step(60);
    // The fade is in proportion to the part's own alpha: the head starts at 0.8 and is at 0.4
    // after half the time, not at 0.5. Its red value does not change.
    EXPECT_NEAR(head->color.a, 0.4f, 0.02f) << "half dissolved after a second";
    EXPECT_EQ(head->color.r, 1);
    EXPECT_TRUE(head->enabled());
    step(62);
    EXPECT_FALSE(find("Unit/Head")) << "destroyed when asked";
    EXPECT_FALSE(find("Unit/Body"));
    EXPECT_TRUE(find("Unit"));
}

TEST_F(HazardsTest, BeamOutWithoutDestroyLeavesThePartsUndrawn) {
    scene(R"({"name": "Unit", "components": [{"type": "BeamController"}], "children": [
               {"name": "Head", "components": [{"type": "MeshRenderer"}, {"type": "Beam"}]}]})");
    step();
    find("Unit")->getComponent<game::BeamController>()->BeamOut(false);
    step(125);
    ASSERT_TRUE(find("Unit/Head"));
    EXPECT_FALSE(find("Unit/Head")->getComponent<engine::MeshRenderer>()->enabled());
    // Without a sound a part keeps the length of 2 s. The 125 steps above are 2.08 s, so the part
    // is already hidden but still exists.
    EXPECT_EQ(find("Unit/Head")->getComponent<game::Beam>()->EffectLength, 2);
}

TEST_F(HazardsTest, APartWithASoundDissolvesForAsLongAsItsSound) {
    auto zap = std::make_shared<engine::AudioClip>();
    zap->name = "zap";
    zap->samples.assign(22050, 0);  // half a second
    // The clip must be among the resources before the scene is loaded, because the Beam names it
    // in its fields.
    engine::addClip(resources(), zap);
    scene(R"({"name": "Unit", "components": [{"type": "BeamController"}], "children": [
               {"name": "Head", "components": [{"type": "MeshRenderer"}, {"type": "AudioSource"},
                 {"type": "Beam", "fields": {"EffectSource": "Unit/Head", "EffectSound": "zap"}}]}]})");
    step();
    find("Unit")->getComponent<game::BeamController>()->BeamOut(false);
    EXPECT_EQ(find("Unit/Head")->getComponent<game::Beam>()->EffectLength, 0.5f);
    // 25 steps are 0.42 s and 35 are 0.58 s, so the two checks lie on either side of the half
    // second the sound lasts.
    step(25);
    EXPECT_TRUE(find("Unit/Head")->getComponent<engine::MeshRenderer>()->enabled());
    step(10);
    EXPECT_FALSE(find("Unit/Head")->getComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(HazardsTest, TheAutomaticAttackRaisesItsActionWhileAnEnemyStandsInLine) {
    std::vector<game::INPUTACTION> raised;
    // The subscription is held in a local through the whole test, and the handler writes into the
    // vector declared before it, which therefore outlives it.
    auto subscription = game::InputManager::onCombatInputEvent.subscribe([&](game::INPUTACTION a) { raised.push_back(a); });
    scene(R"({"name": "Gun", "position": [0, 1, 0], "components": [{"type": "combat_within_distance", "fields": {"distance": 5, "actionDown": "KICK"}}]},
             {"name": "Foe", "tag": "Enemy", "position": [0, 1, 4], "components": [{"type": "BoxCollider"}]})");
    step(3);
    // Three steps give exactly three actions: the attack is raised once in each frame while the
    // enemy is in line, not once when it appears.
    EXPECT_EQ(raised, (std::vector<game::INPUTACTION>(3, game::INPUTACTION::KICK)));
    find("Foe")->transform().setPosition({0, 1, 7});
    // Two frames let the new position take hold before the list is cleared, so a last action from
    // the old place does not count against the check.
    step(2);
    raised.clear();
    step(3);
    EXPECT_TRUE(raised.empty()) << "beyond its reach";
}

TEST_F(HazardsTest, DestroyAfterTakesItsEntityAfterItsTime) {
    scene(R"({"name": "Debris", "components": [{"type": "destroy_after", "fields": {"destroy_time": 1}}]})");
    // 59 steps are 0.98 s, just before the set time of 1 s, and 62 are 1.03 s, just after it.
    step(59);
    EXPECT_TRUE(find("Debris"));
    step(3);
    EXPECT_FALSE(find("Debris"));
}

}  // namespace
