// The decorative effects on small scenes: sprite sheets and scrolling on materials, flickers, blob shadows,
// glow and the screen copy of a camera.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "GameWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Widgets.h"
#include "game/decor/AnimateSpriteSheet.h"
#include "game/decor/ButtonFlicker.h"
#include "game/decor/FlickerEffect.h"
#include "game/decor/ImageEffects.h"
#include "game/decor/SimpleBlobShadow.h"
#include "game/ui/GameOverScrn.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Shared base for the decoration tests: each builds a small scene from inline JSON, steps the
// clock by hand and reads the result back from the renderers or entities, so nothing needs a
// window or a real frame to be drawn.
class DecorFxTest : public testing_support::GameTest {
protected:
    engine::Entity& find(const std::string& path) {
        engine::Entity* e = world().find(path);
        EXPECT_NE(e, nullptr) << path;
        return *e;
    }
    // The renderer is looked up by path on each call, so after a new scene is loaded under the
    // same names the result belongs to that scene and not to an earlier one.
    engine::MeshRenderer& rendererOf(const std::string& path) { return *find(path).getComponent<engine::MeshRenderer>(); }
};

// --- Sprite sheets -------------------------------------------------------------------------------------

TEST_F(DecorFxTest, SpriteSheetWalksItsCellsFromTheTopRowDownInItsRunTime) {
    // Both entities below use this one asset, so an effect that wrote into the shared material
    // instead of a copy would show up on "Other".
    resources().addAsset("Sheet", R"({"type": "Material", "fields": {"mainTexture": "sheet"}})");
    loadScene("s", R"({"entities": [
      {"name": "Effect", "components": [{"type": "MeshRenderer", "fields": {"material": "Sheet"}}, {"type": "AnimateSpriteSheet"}]},
      {"name": "Other", "components": [{"type": "MeshRenderer", "fields": {"material": "Sheet"}}]}]})");
    auto* sheet = find("Effect").getComponent<game::AnimateSpriteSheet>();
    // With the default fields the sheet has 5 columns and 5 rows, so 25 cells at 10 a second take
    // 25 / 10 = 2.5 seconds.
    EXPECT_FLOAT_EQ(sheet->RunTimeInSeconds(), 2.5f);

    // 10 frames a second, so each cell is one frame: the offsets seen are the cells in playing order.
    std::vector<Vec2> seen;
    // The offset is read before the step, so the first entry is the cell set when the scene
    // loaded. Thirty frames outlast the 25 cells; the sheet rests on its last cell by default, so
    // the surplus frames add no entries and a restart would make the count exceed 25.
    for (int frame = 0; frame < 30; ++frame) {
        const engine::Material& m = rendererOf("Effect").drawnMaterial();
        // Exact comparison is enough here, because a resting cell keeps the very same offset from
        // frame to frame. A tolerance belongs only in the checks against computed values below.
        if (seen.empty() || seen.back().x != m.mainTextureOffset.x || seen.back().y != m.mainTextureOffset.y)
            seen.push_back(m.mainTextureOffset);
        step(1, 0.1);
    }
    ASSERT_EQ(seen.size(), 25u);
    EXPECT_NEAR(seen.front().x, 0.0f, 1e-6f);
    // The vertical offset counts from the bottom of the texture, so the top row of five starts at
    // 1 - 0.2 = 0.8 and the bottom row at 0.
    EXPECT_NEAR(seen.front().y, 0.8f, 1e-6f);
    EXPECT_NEAR(seen[1].x, 0.2f, 1e-6f);  // along the top row first
    EXPECT_NEAR(seen[1].y, 0.8f, 1e-6f);
    // Entry 5 is the first cell after a full row: column 5 % 5 = 0 and row 5 / 5 = 1, which gives
    // the vertical offset 1 - 2 * 0.2 = 0.6.
    EXPECT_NEAR(seen[5].x, 0.0f, 1e-6f);  // then the row below
    EXPECT_NEAR(seen[5].y, 0.6f, 1e-6f);
    EXPECT_NEAR(seen.back().x, 0.8f, 1e-6f);
    EXPECT_NEAR(seen.back().y, 0.0f, 1e-6f);

    const engine::Material& drawn = rendererOf("Effect").drawnMaterial();
    // One cell covers a fifth of the texture in both directions, 1 / 5 = 0.2, so exactly one
    // picture of the sheet is visible at a time.
    EXPECT_FLOAT_EQ(drawn.mainTextureScale.x, 0.2f);
    EXPECT_FLOAT_EQ(drawn.mainTextureScale.y, 0.2f);
    // The copy is the effect's own: the other user of the shared material keeps the whole picture.
    EXPECT_TRUE(rendererOf("Effect").hasPrivateMaterial());
    EXPECT_FALSE(rendererOf("Other").hasPrivateMaterial());
    // Taking a private copy leaves the reference to the shared asset in place: drawnMaterial()
    // differs between the two renderers while sharedMaterial() is still the same for both.
    EXPECT_EQ(rendererOf("Effect").sharedMaterial(), rendererOf("Other").sharedMaterial());
    const engine::Material& other = rendererOf("Other").drawnMaterial();
    EXPECT_EQ(other.mainTexture, "sheet");
    EXPECT_FLOAT_EQ(other.mainTextureScale.x, 1.0f);
    EXPECT_FLOAT_EQ(other.mainTextureOffset.y, 0.0f);
}

TEST_F(DecorFxTest, SpriteSheetPlaysAgainOnEveryActivationAndLoopsWithoutRunOnce) {
    // Two cells at the default 10 a second make a round of 0.2 seconds. After four steps of 0.1
    // the looping sheet is at cell 4 % 2 = 0, while the other has stopped at cell 1, whose offset
    // is 1 / 2 = 0.5.
    loadScene("s", R"({"entities": [
      {"name": "Once", "components": [{"type": "MeshRenderer"}, {"type": "AnimateSpriteSheet", "fields": {"Columns": 2, "Rows": 1}}]},
      {"name": "Loop", "components": [{"type": "MeshRenderer"}, {"type": "AnimateSpriteSheet", "fields": {"Columns": 2, "Rows": 1, "RunOnce": false}}]}]})");
    step(4, 0.1);
    EXPECT_FLOAT_EQ(rendererOf("Once").drawnMaterial().mainTextureOffset.x, 0.5f);  // stopped on its last cell
    EXPECT_FLOAT_EQ(rendererOf("Loop").drawnMaterial().mainTextureOffset.x, 0.0f);  // cell 0 of its third round
    engine::Entity& once = find("Once");
    // No step lies between the two calls and the check, so the return to cell 0 has to happen
    // during activation itself. Otherwise the last cell of the old run would be visible for a
    // frame.
    once.setActive(false);
    once.setActive(true);
    EXPECT_FLOAT_EQ(once.getComponent<engine::MeshRenderer>()->drawnMaterial().mainTextureOffset.x, 0.0f);
}

TEST_F(DecorFxTest, UvScrollMovesTheOffsetBackwardsWithTheClock) {
    loadScene("s", R"({"entities": [{"name": "Water", "components": [{"type": "MeshRenderer"},
      {"type": "UvScroll", "fields": {"scrollSpeed_u": 0.5, "scrollSpeed_v": 0.25}}]}]})");
    step(20, 0.1);
    const Vec2 offset = rendererOf("Water").drawnMaterial().mainTextureOffset;
    // The expected values come from the world's own clock rather than from 20 * 0.1, so rounding
    // in the summed time cannot fail the test. At 2 seconds the offset is -1.0 across and -0.5
    // down, and it is not wrapped back into 0 to 1.
    const float t = world().time().time();
    EXPECT_NEAR(offset.x, -t * 0.5f, 1e-5f);
    EXPECT_NEAR(offset.y, -t * 0.25f, 1e-5f);
}

// --- Flickers ------------------------------------------------------------------------------------------

TEST_F(DecorFxTest, FlickerBlinksAfterItsPauseAndEndsWithEveryEffectHidden) {
    loadScene("s", R"({"entities": [
      {"name": "Spark", "children": [{"name": "A"}, {"name": "B"}],
       "components": [{"type": "FlickerEffect", "fields": {"pauzeBeforeStart": 0.5, "Duration": 1.0, "GFX": ["Spark/A", "Spark/B"]}}]}]})");
    engine::Entity& a = find("Spark/A");
    engine::Entity& b = find("Spark/B");
    // 25 frames of 0.02 are 0.5 seconds, the whole pause, so the blinking is expected from the
    // next frames on.
    step(25, 0.02);  // within the pause: untouched
    EXPECT_TRUE(a.activeSelf());
    int shown = 0, hidden = 0;
    // These 45 frames cover 0.9 of the 1.0 seconds of blinking and so stop short of the final
    // hiding. Shown and hidden frames are counted with loose bounds, which leaves the exact rhythm
    // free, but both entries must switch together.
    for (int frame = 0; frame < 45; ++frame) {
        step(1, 0.02);
        EXPECT_EQ(a.activeSelf(), b.activeSelf());
        (a.activeSelf() ? shown : hidden) += 1;
    }
    EXPECT_GT(shown, 5);
    EXPECT_GT(hidden, 5);
    // Another 0.4 seconds brings the total to 0.5 + 0.9 + 0.4 = 1.8, past the end at 1.5, where
    // the effect must come to rest on hidden whatever phase the blink was in.
    step(20, 0.02);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_FALSE(find("Spark").destroyQueued());  // DestroyOnFinish is off
}

TEST_F(DecorFxTest, FlickerSkipsAndLogsAGfxEntryWhoseEntityIsGone) {
    loadScene("s", R"({"entities": [{"name": "Gone"}, {"name": "Kept"},
      {"name": "Spark", "components": [{"type": "FlickerEffect",
        "fields": {"pauzeBeforeStart": 0, "Duration": 0.2, "DestroyOnFinish": true, "GFX": ["Gone", "Kept"]}}]}]})");
    engine::Entity& kept = find("Kept");
    // The entity goes after loading but before the first step, so the effect starts with a list
    // that already holds a dead entry ahead of a living one. "Kept" must still be handled.
    world().destroy(&find("Gone"));
    step(20, 0.02);
    EXPECT_FALSE(kept.activeSelf());
    EXPECT_EQ(world().find("Spark"), nullptr);  // DestroyOnFinish
    // The lines are counted rather than merely searched for, because the effect goes through its
    // list repeatedly while blinking and a warning on each pass would flood the log.
    int warnings = 0;
    for (const auto& line : log_.lines()) warnings += line.text.find("skips a GFX entry") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(DecorFxTest, ButtonFlickerBlinksTheTextForItsDurationThenShowsIt) {
    loadScene("s", R"({"entities": [{"name": "Restart", "components": [{"type": "Text", "fields": {"text": "TAP"}},
      {"type": "ButtonFlicker", "fields": {"buttonText": "Restart"}}]}]})");
    auto* text = find("Restart").getComponent<engine::Text>();
    find("Restart").getComponent<game::ButtonFlicker>()->StartButtonFlicker();
    int hidden = 0;
    for (int frame = 0; frame < 50; ++frame) {
        step(1, 0.02);
        // The blink switches the Text component, not its entity, so the count looks at enabled().
        hidden += !text->enabled();
    }
    EXPECT_GT(hidden, 10);
    step(10, 0.02);
    EXPECT_TRUE(text->enabled());

    // The second run is interrupted on purpose: the text is stepped in short frames until a hidden
    // phase is reached, and then its entity is deactivated.
    find("Restart").getComponent<game::ButtonFlicker>()->StartButtonFlicker();
    while (text->enabled()) step(1, 0.005);
    // Deactivation has to put the text back. Left hidden here, the button would come back without
    // its label at the next activation.
    text->entity().setActive(false);
    EXPECT_TRUE(text->enabled());
}

TEST_F(DecorFxTest, RestartingFromTheResultsScreenBlinksItsButtonText) {
    loadScene("s", R"({"entities": [{"name": "GameOver", "components": [{"type": "GameOverScrn"}], "children": [
      {"name": "Restart", "components": [{"type": "Text", "fields": {"text": "RESTART"}},
        {"type": "ButtonFlicker", "fields": {"buttonText": "GameOver/Restart"}}]}]}]})");
    auto* text = find("GameOver/Restart").getComponent<engine::Text>();
    // The screen's method is called directly, so the test covers the link from RestartLevel() to
    // the flicker without needing a click. The blinking must begin within the 0.3 seconds stepped
    // below.
    find("GameOver").getComponent<game::GameOverScrn>()->RestartLevel();
    int hidden = 0;
    for (int frame = 0; frame < 30; ++frame) {
        step(1, 0.01);
        hidden += !text->enabled();
    }
    EXPECT_GT(hidden, 5);
}

// --- Blob shadows --------------------------------------------------------------------------------------

class BlobShadowTest : public DecorFxTest {
protected:
    // Lays out ground, bone and blob. The ground box is 1 high and centred at -0.5, so its top is
    // at y = 0 and boneHeight is exactly the height above ground. The groundLayer parameter lets a
    // test put the ground outside the blob's mask.
    void scene(float boneHeight, const std::string& groundLayer = "Environment") {
        loadScene("s", R"({"entities": [
          {"name": "Ground", "layer": ")" + groundLayer + R"(", "position": [0, -0.5, 0],
           "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
          {"name": "Bone", "position": [1, )" + std::to_string(boneHeight) + R"(, 2]},
          {"name": "Blob", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cylinder"}},
            {"type": "SimpleBlobShadow", "fields": {"FollowBone": "Bone", "GroundLayerMask": ["Environment"]}}]}]})");
        step(2);
    }
};

TEST_F(BlobShadowTest, GrowsWithTheBonesHeightAboveTheGround) {
    // The scale grows in a straight line, 1 + height / 2: a bone at 1.5 gives 1.75 and one at 5
    // gives 3.5. At height 0 the blob has its plain size.
    for (const auto& [height, scale] : std::vector<std::pair<float, float>>{{0.0f, 1.0f}, {1.0f, 1.5f}, {1.5f, 1.75f}, {5.0f, 3.5f}}) {
        SCOPED_TRACE(height);
        scene(height);
        const engine::Transform& blob = find("Blob").transform();
        EXPECT_NEAR(blob.localScale().x, scale, 1e-4f);
        EXPECT_NEAR(blob.localScale().z, scale, 1e-4f);
        // Whatever the bone's height, the blob stays on the ground at y = 0, directly below the
        // bone at x = 1; only its size tells how high the bone is.
        EXPECT_NEAR(blob.position().y, 0.0f, 1e-4f);
        EXPECT_NEAR(blob.position().x, 1.0f, 1e-4f);
        EXPECT_TRUE(rendererOf("Blob").enabled());
    }
}

TEST_F(BlobShadowTest, HidesWhenNoGroundOfItsLayersLiesWithinReach) {
    scene(10.5f);  // the ray ends 0.5 short of the ground
    EXPECT_FALSE(rendererOf("Blob").enabled());
    // The height of 1 is well within the ray's reach, as the growth test shows, so only the layer
    // can be the reason for hiding.
    scene(1.0f, "Default");  // ground of a layer outside the mask
    EXPECT_FALSE(rendererOf("Blob").enabled());
}

TEST_F(BlobShadowTest, LiesAlongASlope) {
    loadScene("s", R"({"entities": [
      {"name": "Ramp", "layer": "Environment", "rotation": [0, 0, 30],
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
      {"name": "Bone", "position": [0, 3, 0]},
      {"name": "Blob", "components": [{"type": "MeshRenderer"},
        {"type": "SimpleBlobShadow", "fields": {"FollowBone": "Bone", "GroundLayerMask": ["Environment"], "Yoffset": 0.1}}]}]})");
    step(2);
    const Vec3 up = find("Blob").transform().rotation() * Vec3::up();
    const Vec3 normal = engine::Quat::euler(0, 0, 30) * Vec3::up();
    // The dot product of the two unit vectors is 1 when they are parallel. It ignores how far the
    // blob is turned about the normal, which does not matter for lying flat on the slope.
    EXPECT_NEAR(Vec3::dot(up, normal), 1.0f, 1e-4f);
}

// --- Glow, colour and screen effects -------------------------------------------------------------------

TEST_F(DecorFxTest, GlowAndRedChangeOnlyTheirOwnRenderers) {
    resources().addAsset("Shared", R"({"type": "Material", "fields": {"color": [0, 1, 0]}})");
    loadScene("s", R"({"entities": [
      {"name": "Glow", "components": [{"type": "MeshRenderer", "fields": {"material": "Shared"}},
        {"type": "HDRColorChange", "fields": {"colorStart": [2, 1.5, 0]}}]},
      {"name": "Red", "components": [{"type": "MeshRenderer", "fields": {"material": "Shared"}}, {"type": "example"}]},
      {"name": "Plain", "components": [{"type": "MeshRenderer", "fields": {"material": "Shared"}}]}]})");
    // Read after loading and before the first step, so that the increase of exactly one below
    // belongs to the glow's start and not to the scene load.
    const int lightingBefore = engine::RenderSystem::of(world()).environmentLightingVersion();
    step();
    const engine::Material& glow = rendererOf("Glow").drawnMaterial();
    EXPECT_TRUE(glow.emits());
    // Components above 1 pass through unclamped, as a glow brighter than white needs, and the
    // alpha missing from the three-number colour is filled in as 1.
    EXPECT_EQ(glow.emissionColor, (engine::Color{2, 1.5f, 0, 1}));
    EXPECT_EQ(rendererOf("Glow").realtimeEmission, (engine::Color{2, 1.5f, 0, 1}));
    EXPECT_EQ(engine::RenderSystem::of(world()).environmentLightingVersion(), lightingBefore + 1);
    EXPECT_EQ(rendererOf("Red").drawnMaterial().color, (engine::Color{1, 0, 0, 1}));
    // The plain renderer shares the green material with the other two, so it would turn red or
    // start to glow if either effect wrote to the asset.
    EXPECT_EQ(rendererOf("Plain").drawnMaterial().color, (engine::Color{0, 1, 0, 1}));
    EXPECT_FALSE(rendererOf("Plain").drawnMaterial().emits());
}

TEST_F(DecorFxTest, ScreenCopyFollowsTheScreenSizeOfItsOwnCamera) {
    loadScene("s", R"({"entities": [
      {"name": "Main", "components": [{"type": "Camera"}, {"type": "ImageEffects"}]},
      {"name": "Other", "components": [{"type": "Camera"}]}]})");
    auto& render = engine::RenderSystem::of(world());
    EXPECT_EQ(game::ImageEffects::screenwidth, -1);
    // The call stands in for the end of a camera's drawing. The effects react to it for their own
    // camera alone, so after "Other" there is still no texture.
    render.cameraRendered(*find("Other").getComponent<engine::Camera>());
    EXPECT_EQ(game::ImageEffects::renderTexture, nullptr);  // not the camera that carries the effects

    render.setScreenSize(640, 360);
    render.cameraRendered(*find("Main").getComponent<engine::Camera>());
    // This handle is kept across the change of screen size below, so the later checks on it prove
    // that the same texture is resized in place and that materials holding it stay valid.
    const auto texture = game::ImageEffects::RenderTexture();
    EXPECT_EQ(texture->format, engine::TextureFormat::RGB24);
    EXPECT_FALSE(texture->mipmaps);
    EXPECT_EQ(std::make_pair(texture->width, texture->height), std::make_pair(640, 360));
    EXPECT_EQ(texture->copies, 1u);
    EXPECT_EQ(render.takeScreenCopies().size(), 1u);

    render.setScreenSize(800, 600);
    render.cameraRendered(*find("Main").getComponent<engine::Camera>());
    EXPECT_EQ(std::make_pair(texture->width, texture->height), std::make_pair(800, 600));
    EXPECT_EQ(std::make_pair(texture->copiedWidth, texture->copiedHeight), std::make_pair(800, 600));
    EXPECT_EQ(game::ImageEffects::screenwidth, 800);
    EXPECT_EQ(texture->copies, 2u);
}

TEST_F(DecorFxTest, AnImageEffectDrawsOneFullScreenQuadPerPassForOneFrame) {
    loadScene("s", R"({"entities": []})");
    engine::Material effect;
    effect.passCount = 3;
    effect.mainRenderTexture = game::ImageEffects::RenderTexture();
    game::ImageEffects::RenderImageEffect(effect);
    auto& render = engine::RenderSystem::of(world());
    // The three passes are asserted, not just expected, because the next lines index into the
    // list. Pass numbers start at 0, so the last entry carries 2.
    ASSERT_EQ(render.fullScreenPasses().size(), 3u);
    EXPECT_EQ(render.fullScreenPasses()[2].pass, 2);
    EXPECT_EQ(render.fullScreenPasses()[0].material.mainRenderTexture, game::ImageEffects::renderTexture);
    // The queue lasts for one frame: an effect that should stay visible has to be requested again
    // in each frame.
    step();
    EXPECT_TRUE(render.fullScreenPasses().empty());
}

// Each of these is divided by: zero is a content error naming the field, not an endless or broken effect.
TEST_F(DecorFxTest, ADivisorOfZeroIsAContentErrorNamingTheField) {
    for (const auto& [type, field] : std::vector<std::pair<std::string, std::string>>{
             {"AnimateSpriteSheet", "FramesPerSecond"}, {"AnimateSpriteSheet", "Columns"},
             {"FlickerEffect", "Duration"}, {"SimpleBlobShadow", "DistanceScale"}}) {
        SCOPED_TRACE(field);
        // The log is emptied for each pair, so a message left by the previous pair cannot satisfy
        // the check. The range is tested while the scene loads, which is why no step is needed.
        log_.clear();
        resources().addScene("bad", R"({"entities": [{"name": "E", "components": [{"type": "MeshRenderer"},
          {"type": ")" + type + R"(", "fields": {")" + field + R"(": 0}}]}]})");
        world().scenes().loadNow("bad");
        EXPECT_TRUE(log_.contains("/fields/" + field + ": 0 is outside the allowed range")) << lastLogLine();
    }
}

TEST_F(DecorFxTest, AMaterialPropertyItDoesNotHaveIsLoggedAndChangesNothing) {
    engine::Material m;
    m.setTextureOffset("_BumpMap", {0.5f, 0.5f});
    m.setColor("_SpecColor", {1, 0, 0, 1});
    EXPECT_FLOAT_EQ(m.mainTextureOffset.x, 0.0f);
    EXPECT_EQ(m.color, engine::Color::white());
    // Asserted because the next line reads entry 0, which belongs to the first call, the one with
    // '_BumpMap'.
    ASSERT_GE(log_.lines().size(), 2u);
    EXPECT_NE(log_.lines()[0].text.find("'_BumpMap'"), std::string::npos);
}

}  // namespace
