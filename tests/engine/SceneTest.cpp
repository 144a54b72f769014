// Scene loading: build list, synchronous and held asynchronous loads, persistence.
#include "TestWorld.h"
#include "TraceRecorder.h"

namespace {

using engine::Component;
using engine::Entity;
using engine::Ref;

// These tests switch scenes through the world's scene loader and check what is alive, active,
// logged and traced afterwards. Loading with loadNow takes effect within the call, while load and
// loadAsync only file a request that a later step carries out, so the tests step the world before
// they look at the result. This counter is shared by the whole file and records how many counted
// components had their destroy hook run.
int destroyed = 0;

class Counted : public Component {
public:
    void onDestroy() override { ++destroyed; }
};

class SceneTest : public testing_support::WorldTest {
protected:
    SceneTest() {
        engine::registerComponent<Counted>("SceneCounted");
        // The counter outlives a single test, so it must start from zero for each fixture.
        destroyed = 0;
        // The position in this list is the build index: preloading is 0, main_menu is 1 and the
        // scene named "1" is 2. Hence load(1) opens main_menu, while load("1") opens the scene of
        // that name.
        resources().setBuildList({"preloading", "main_menu", "1"});
        resources().addScene("preloading", R"({"entities": [{"name": "Loader", "components": [{"type": "SceneCounted"}]}]})");
        // Only Menu carries a counted component, so tearing this scene down adds one to the
        // counter, not two.
        resources().addScene("main_menu", R"({"entities": [{"name": "Menu", "components": [{"type": "SceneCounted"}]},
                                                           {"name": "Title"}]})");
        resources().addScene("1", R"({"entities": [{"name": "Level"}]})");
    }
};

// An activation is traced before the scene's components wake, so what they do follows it in the trace;
// a scene that cannot be built never became active.
TEST_F(SceneTest, EveryActivationIsTracedAndAFailedLoadIsNot) {
    resources().addScene("broken", R"({"entities": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})");
    // The recorder has to exist before the first load, whose activation is the first entry
    // expected.
    testing_support::TraceRecorder trace;
    ASSERT_TRUE(world().scenes().loadNow("preloading"));
    EXPECT_FALSE(world().scenes().loadNow("broken"));
    world().scenes().load("1");
    step();
    auto async = world().scenes().loadAsync("main_menu");
    step(2);
    ASSERT_TRUE(async->isDone());
    EXPECT_EQ(trace.of("scene"), (std::vector<std::string>{"scene name='preloading'", "scene name='1'", "scene name='main_menu'"}));
}

TEST_F(SceneTest, BuildListGivesIndicesAndLoadsReplaceTheSceneAtTheEndOfTheFrame) {
    ASSERT_TRUE(world().scenes().loadNow("preloading"));
    EXPECT_EQ(world().scenes().activeScene().name, "preloading");
    EXPECT_EQ(world().scenes().activeScene().buildIndex, 0);
    // The integer picks the scene by build index, here main_menu.
    world().scenes().load(1);
    EXPECT_NE(world().find("Loader"), nullptr);  // not before the frame ends
    step();
    EXPECT_EQ(world().scenes().activeScene().name, "main_menu");
    EXPECT_EQ(world().scenes().activeScene().buildIndex, 1);
    EXPECT_EQ(world().find("Loader"), nullptr);
    EXPECT_NE(world().find("Menu"), nullptr);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(SceneTest, AHeldAsyncLoadStaysAtNinetyPercentUntilAllowed) {
    ASSERT_TRUE(world().scenes().loadNow("preloading"));
    auto op = world().scenes().loadAsync("main_menu");
    // This has to be set before the first step, as a load that is free to activate could finish
    // there.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);
    // One step is enough to reach 0.9; the other 29 show that a held load neither creeps on nor
    // activates by itself.
    for (int i = 0; i < 30; ++i) {
        step();
        EXPECT_FLOAT_EQ(op->progress(), 0.9f);
        EXPECT_FALSE(op->isDone());
    }
    EXPECT_EQ(world().scenes().activeScene().name, "preloading");
    op->allowSceneActivation = true;
    step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(world().scenes().activeScene().name, "main_menu");
}

TEST_F(SceneTest, PersistedEntitiesSurviveAndEverythingElseIsDestroyedWithItsHooks) {
    ASSERT_TRUE(world().scenes().loadNow("main_menu"));
    Entity* keeper = world().createEntity("game_data");
    keeper->addComponent<Counted>();
    // The child is never persisted itself; it survives because its parent does.
    Entity* child = world().createEntity("child", keeper);
    keeper->persist();
    // A Ref turns false once its entity is destroyed, so it can be tested after the load, when a
    // plain pointer could not.
    Ref<Entity> title(world().find("Title"));
    world().scenes().load("1");
    step();
    EXPECT_FALSE(title);
    EXPECT_EQ(destroyed, 1);  // the menu's component; the persistent one lives on
    // Comparing pointers shows that this is the same entity, not a new one of the same name.
    EXPECT_EQ(world().find("game_data"), keeper);
    EXPECT_EQ(keeper->findChild("child"), child);
    EXPECT_NE(world().find("Level"), nullptr);
    // A second switch shows that persistence lasts beyond one load.
    world().scenes().load("main_menu");
    step();
    EXPECT_EQ(world().find("game_data"), keeper);
    EXPECT_EQ(world().find("Level"), nullptr);
}

TEST_F(SceneTest, AnUnknownSceneNeverCompletesAndABrokenOneKeepsTheCurrentScene) {
    ASSERT_TRUE(world().scenes().loadNow("1"));
    auto op = world().scenes().loadAsync("nowhere");
    step(5);
    // The caller still gets an operation for an unknown name, but it stays at 0 however long one
    // waits, so code that waits for isDone would wait forever.
    EXPECT_EQ(op->progress(), 0.0f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(log_.contains("cannot load scene 'nowhere': no scene named 'nowhere'"));
    resources().addScene("broken", R"({"entities": [{"components": [{"type": "Unknown"}]}]})");
    world().scenes().load("broken");
    step();
    EXPECT_EQ(world().scenes().activeScene().name, "1");
    EXPECT_NE(world().find("Level"), nullptr);
}

TEST_F(SceneTest, LevelClockAndTheLoadedEventFollowEachLoad) {
    std::vector<std::string> loaded;
    // The callback holds a reference to the vector, which is declared first and so is destroyed
    // after the subscription.
    const engine::Subscription listening =
        world().scenes().sceneLoaded.subscribe([&](const engine::SceneInfo& s) { loaded.push_back(s.name); });
    ASSERT_TRUE(world().scenes().loadNow("1"));
    step(30);
    // 30 frames of 1/60 s make 0.5 s; the tolerance takes up the rounding of the summed steps.
    EXPECT_NEAR(world().time().timeSinceLevelLoad(), 0.5f, 1e-4);
    world().scenes().load("main_menu");
    step();
    // The scene is swapped at the end of the step, so no frame time has been added to the new
    // level's clock yet.
    EXPECT_EQ(world().time().timeSinceLevelLoad(), 0.0f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"1", "main_menu"}));
    EXPECT_EQ(world().scenes().buildIndexOf("nowhere"), -1);
}

}  // namespace
