// Reading templates, scenes and assets from content through the reflection registry.
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Random.h"

namespace {

using engine::Component;
using engine::Entity;
using engine::Ref;
using engine::Vec3;

// The values have a gap, so a reader that took a name's place in the list for its value would give
// 2 for Punch instead of 5.
enum class Stance { Idle = 0, Walk = 1, Punch = 5 };

// A record used inside a component, both alone and in a list. It holds a reference of its own, so
// resolving references has to reach into nested records. Keys that content leaves out keep the
// defaults given here.
struct Attack {
    std::string animTrigger;
    int damage = 0;
    float duration = 1.0f;
    bool knockDown = false;
    Ref<Entity> inflictor;
    static void reflect(engine::TypeBuilder<Attack>& t) {
        t.field("animTrigger", &Attack::animTrigger)
            .field("damage", &Attack::damage)
            .field("duration", &Attack::duration)
            .field("knockDown", &Attack::knockDown)
            .field("inflictor", &Attack::inflictor);
    }
};

// A record read as an asset of its own, not as part of a component. Its defaults are visible, so a
// test can tell a field that was read from one that was left alone.
struct Settings {
    float timeScale = 1.0f;
    int framerate = 60;
    bool showFPSCounter = false;
    static void reflect(engine::TypeBuilder<Settings>& t) {
        t.field("timeScale", &Settings::timeScale).field("framerate", &Settings::framerate).field("showFPSCounter", &Settings::showFPSCounter);
    }
};

class Fighter : public Component {
public:
    float walkSpeed = 3.0f;
    int hp = 100;
    std::string title;
    Stance stance = Stance::Idle;
    Vec3 offset;
    engine::Color tint;
    engine::Curve fade;
    engine::LayerMask ground;
    engine::TemplateRef effect;
    std::vector<Attack> AttackList;
    Attack JumpKick;
    // Content gives an entity reference as a path that starts at the root of the template, such as
    // "Arm/Hand", or as "." for the root itself.
    Ref<Entity> hand;
    // A reference to a component names the entity that carries it. An entity without a Fighter is
    // an error, not an empty reference.
    Ref<Fighter> rival;
    // The strings are the keys that content may use; any other key is reported as an unknown
    // field. A new member therefore has to be added here before content can set it.
    static void reflect(engine::TypeBuilder<Fighter>& t) {
        t.field("walkSpeed", &Fighter::walkSpeed)
            .field("hp", &Fighter::hp)
            .field("title", &Fighter::title)
            .field("stance", &Fighter::stance)
            .field("offset", &Fighter::offset)
            .field("tint", &Fighter::tint)
            .field("fade", &Fighter::fade)
            .field("ground", &Fighter::ground)
            .field("effect", &Fighter::effect)
            .field("AttackList", &Fighter::AttackList)
            .field("JumpKick", &Fighter::JumpKick)
            .field("hand", &Fighter::hand)
            .field("rival", &Fighter::rival);
    }
};

class DataTest : public testing_support::WorldTest {
protected:
    DataTest() {
        // "STANCE" is the name that error messages show for the enum, so the messages expected
        // below contain it and not the C++ name.
        engine::registerEnum<Stance>("STANCE", {{"Idle", Stance::Idle}, {"Walk", Stance::Walk}, {"Punch", Stance::Punch}});
        engine::registerRecord<Attack>("Attack");
        engine::registerRecord<Settings>("Settings");
        engine::registerComponent<Fighter>("Fighter");
        resources().addTemplate("Spark", R"({"name": "Spark"})");
        // An instance of this is three entities: the root, Arm and Hand. No name is given, so the
        // root is called after the template. Several tests count on these numbers and on the two
        // attacks.
        resources().addTemplate("Brawler", R"({
            "tag": "Player", "layer": "Player", "position": [0, 1, 0],
            "components": [{"type": "Fighter", "fields": {
                "walkSpeed": 4, "title": "base", "hand": "Arm/Hand", "effect": "Spark",
                "AttackList": [{"animTrigger": "Punch1", "damage": 10}, {"animTrigger": "Punch2", "damage": 15}],
                "JumpKick": {"animTrigger": "JumpKick", "inflictor": "."}}}],
            "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]
        })");
    }
    // Returns null both when there is no such entity and when it has no Fighter.
    Fighter* fighterOf(const char* name) {
        Entity* e = world().find(name);
        return e ? e->getComponent<Fighter>() : nullptr;
    }
};

TEST_F(DataTest, AllFieldKindsAreReadByTheirNames) {
    loadScene("s", R"({"entities": [{"name": "F", "components": [{"type": "Fighter", "fields": {
        "hp": 7, "stance": "Punch", "offset": [1, 2, 3], "tint": "#ff000080",
        "fade": [[0, 0], [1, 10]], "ground": ["Environment", "Default"]}}]}]})");
    Fighter* f = fighterOf("F");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->hp, 7);
    EXPECT_EQ(f->walkSpeed, 3.0f);  // not given: the constructor's value
    EXPECT_EQ(f->stance, Stance::Punch);
    EXPECT_EQ(f->offset, (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(f->tint.r, 1.0f);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(f->tint.a, 128.0f / 255.0f, 1e-6);
    // The curve runs from 0 at time 0 to 10 at time 1, so halfway it reads 5.
    EXPECT_FLOAT_EQ(f->fade.evaluate(0.5f), 5.0f);
    EXPECT_TRUE(f->ground.contains(engine::Layers::Environment));
    EXPECT_TRUE(f->ground.contains(engine::Layers::Default));
    EXPECT_FALSE(f->ground.contains(engine::Layers::Enemy));
}

TEST_F(DataTest, EnumsReadByNameOrValue) {
    loadScene("s", R"({"entities": [{"name": "F", "components": [{"type": "Fighter", "fields": {"stance": 1}}]}]})");
    // A number is taken as the enum's value, not as a place in its list of names.
    EXPECT_EQ(fighterOf("F")->stance, Stance::Walk);
}

TEST_F(DataTest, InstancingATemplateWithOverridesAndReferences) {
    // "#" refers to an entity by its id. Villain comes after Hero in the list, so references can
    // be resolved only once all entities of the scene have been made.
    loadScene("s", R"({"entities": [
        {"template": "Brawler", "name": "Hero", "id": "hero", "position": [5, 0, 0],
         "overrides": [
            {"component": "Fighter", "fields": {"walkSpeed": 6, "JumpKick": {"damage": 30}, "rival": "#villain"}},
            {"path": "Arm/Hand", "active": false}]},
        {"template": "Brawler", "name": "Villain", "id": "villain",
         "components": [{"type": "Fighter", "fields": {"title": "extra"}}],
         "children": [{"name": "Cape"}]}
    ]})");
    Fighter* hero = fighterOf("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->walkSpeed, 6.0f);
    EXPECT_EQ(hero->title, "base");
    EXPECT_EQ(hero->JumpKick.animTrigger, "JumpKick");  // kept: the override sets only damage
    EXPECT_EQ(hero->JumpKick.damage, 30);
    // The "." was written in the template but means the root of this instance, renamed as it is.
    EXPECT_EQ(hero->JumpKick.inflictor.get(), &hero->entity());
    ASSERT_EQ(hero->AttackList.size(), 2u);
    // The override does not mention AttackList, so the template's list stays whole.
    EXPECT_EQ(hero->AttackList[1].damage, 15);
    EXPECT_EQ(hero->effect.name, "Spark");
    ASSERT_TRUE(hero->hand);
    EXPECT_EQ(hero->hand->name(), "Hand");
    EXPECT_FALSE(hero->hand->activeSelf());
    EXPECT_EQ(hero->entity().transform().position(), (Vec3{5, 0, 0}));
    EXPECT_EQ(hero->entity().tag(), engine::Name("Player"));
    EXPECT_EQ(hero->entity().layer(), engine::Layers::Player);

    Entity* villain = world().find("Villain");
    ASSERT_NE(villain, nullptr);
    // Villain has two Fighters, the template's own and the one that the scene adds. The reference
    // takes the first, the template's.
    EXPECT_EQ(hero->rival.get(), villain->getComponents<Fighter>().front());
    EXPECT_EQ(villain->getComponents<Fighter>().size(), 2u);
    EXPECT_NE(villain->findChild("Cape"), nullptr);
    EXPECT_EQ(villain->transform().position(), (Vec3{0, 1, 0}));  // the template's own placement
    // Hero's override switched off a Hand too, but only in its own copy.
    EXPECT_TRUE(villain->findChild("Arm/Hand")->activeSelf());
}

TEST_F(DataTest, APartOfATemplateIsInstancedAloneAndTheRestOfTheCopyIsGone) {
    // The template's own overrides reach the part; its root, with the Fighter that has a reference into
    // the part, is dropped before any hook ran.
    resources().addTemplate("Hero", R"({"template": "Brawler", "overrides": [{"path": "Arm/Hand", "active": false}]})");
    // Counted before the load, so the final check also catches parts of the copy that were left
    // behind.
    const std::size_t before = world().entityCount();
    loadScene("s", R"({"entities": [
        {"name": "Stage", "children": [{"template": "Hero", "part": "Arm", "name": "Limb", "position": [1, 0, 0],
                                        "children": [{"name": "Glove"}]}]},
        {"template": "Brawler", "part": "Arm/Hand"}]})");
    Entity* limb = world().find("Stage/Limb");
    ASSERT_NE(limb, nullptr);
    EXPECT_EQ(limb->parent(), world().find("Stage"));
    // The position given in the scene belongs to the part and is relative to its new parent,
    // Stage.
    EXPECT_EQ(limb->transform().localPosition(), (Vec3{1, 0, 0}));
    // Hero's override names Arm/Hand from the template's root, so it must be applied before Arm is
    // taken out of the copy.
    EXPECT_FALSE(limb->findChild("Hand")->activeSelf());
    EXPECT_NE(limb->findChild("Glove"), nullptr);
    EXPECT_NE(world().find("Hand"), nullptr);  // a part can be a root of the scene
    // The Player tag sits on Brawler's root, so finding it would mean that the dropped root was
    // still there.
    EXPECT_EQ(world().findWithTag(engine::Name("Player")), nullptr);
    EXPECT_TRUE(world().findComponents<Fighter>(true).empty());
    EXPECT_EQ(world().entityCount(), before + 5);  // Stage, Limb, its Hand, Glove and the lone Hand
}

TEST_F(DataTest, SpawningATemplatePlacesACopy) {
    loadScene("s", R"({"entities": [{"name": "Holder"}]})");
    Entity* holder = world().find("Holder");
    Entity* a = world().spawn("Brawler", {2, 0, 0}, engine::Quat::identity(), holder);
    Entity* b = world().spawn("Brawler");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->parent(), holder);
    // The position given to spawn replaces the template's own [0, 1, 0].
    EXPECT_EQ(a->transform().position(), (Vec3{2, 0, 0}));
    EXPECT_EQ(a->name(), "Brawler");
    // Each copy's references point into that copy.
    EXPECT_EQ(a->getComponent<Fighter>()->hand.get(), a->findChild("Arm/Hand"));
    EXPECT_EQ(b->getComponent<Fighter>()->hand.get(), b->findChild("Arm/Hand"));
    EXPECT_EQ(world().spawn("NoSuchTemplate"), nullptr);
    // A failed spawn returns null and logs the reason; it does not throw.
    EXPECT_TRUE(log_.contains("cannot spawn 'NoSuchTemplate': no template named 'NoSuchTemplate'"));
}

TEST_F(DataTest, SpawnedCopiesGetNamesUniqueWithinTheRunAndSceneEntitiesKeepTheirs) {
    resources().addTemplate("Fifth", R"({"name": "Brawler 5"})");
    resources().addTemplate("Second", R"({"name": "Brawler 2"})");
    // These two are placed by the scene. They both keep the plain name and do not use it up, so
    // the first spawned copy below is still called "Brawler".
    loadScene("s", R"({"entities": [{"template": "Brawler"}, {"template": "Brawler"}]})");
    std::vector<std::string> names;
    // A failed spawn is noted as "<failed>", so the later names keep their places in the list
    // compared at the end.
    auto spawnName = [&](const char* templateName) {
        Entity* e = world().spawn(templateName);
        names.push_back(e ? e->name() : "<failed>");
        return e;
    };
    spawnName("Brawler");
    spawnName("Brawler");
    Entity* third = spawnName("Brawler");
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third->findChild("Arm/Hand"), nullptr) << "the copy's own parts keep their names";
    // The third copy is gone before the next spawn, so a count of living copies would give
    // "Brawler 3" a second time.
    third->destroy();
    step(1);
    spawnName("Brawler");  // a name once given is not given again, even when its entity is gone
    spawnName("Fifth");
    spawnName("Brawler");  // "Brawler 5" is taken by the template that carries it
    // This template carries the name "Brawler 5" itself, which its first copy took. The second one
    // gets a number after the whole name: "Brawler 5 2".
    spawnName("Fifth");
    loadScene("t", R"({"entities": [{"template": "Brawler"}]})");
    spawnName("Brawler");  // the run goes on across scenes
    spawnName("Second");   // its name was given to the second Brawler
    // The first Fifth took 5, so the next Brawler jumps from 4 to 6, and the one after the scene
    // change is 7. Second finds "Brawler 2" taken and becomes "Brawler 2 2".
    EXPECT_EQ(names, (std::vector<std::string>{"Brawler", "Brawler 2", "Brawler 3", "Brawler 4", "Brawler 5", "Brawler 6",
                                               "Brawler 5 2", "Brawler 7", "Brawler 2 2"}));
    int sceneBrawlers = 0;
    // The comparison adds 1 for each root with exactly this name. The entities of the first scene
    // went when the second was loaded, so only its own Brawler counts.
    for (const Entity* root : world().roots()) sceneBrawlers += root->name() == "Brawler";
    EXPECT_EQ(sceneBrawlers, 1) << "the scene's own copy keeps the template's name";
}

TEST_F(DataTest, ACopySpawnedAfterAnotherWasDestroyedIsFreshAndTheOldReferencesReadEmpty) {
    Entity* first = world().spawn("Brawler");
    ASSERT_TRUE(first);
    Fighter* old = first->getComponent<Fighter>();
    // The copy is changed in three kinds of field, a string, a number and a list, so anything
    // carried over to a later copy would show.
    old->title = "changed";
    old->hp = 1;
    old->AttackList.clear();
    // References to the root, to its component and to a child deep inside must each turn empty
    // when the root is destroyed.
    const Ref<Entity> oldEntity(first);
    const Ref<Fighter> oldFighter(old);
    const Ref<Entity> oldHand(first->findChild("Arm/Hand"));
    first->destroy();
    step(1);
    // The next copies take the memory the first one gave back; nothing of it may show through.
    Entity* second = world().spawn("Brawler");
    Entity* third = world().spawn("Brawler");
    ASSERT_TRUE(second && third);
    // Checked only after two new copies exist, so a reference must not come to life again when new
    // objects take the old memory.
    EXPECT_FALSE(oldEntity);
    EXPECT_FALSE(oldFighter);
    EXPECT_FALSE(oldHand);
    for (Entity* copy : {second, third}) {
        const Fighter* f = copy->getComponent<Fighter>();
        EXPECT_EQ(f->title, "base");
        EXPECT_EQ(f->hp, 100);
        ASSERT_EQ(f->AttackList.size(), 2u);
        EXPECT_EQ(f->AttackList[1].damage, 15);
        EXPECT_EQ(f->hand.get(), copy->findChild("Arm/Hand"));
        // References inside nested records must point into the new copy as well, not at the entity
        // that was destroyed.
        EXPECT_EQ(f->JumpKick.inflictor.get(), copy);
        EXPECT_EQ(copy->components().size(), 1u);
    }
    EXPECT_NE(second->findChild("Arm/Hand"), third->findChild("Arm/Hand"));
}

TEST_F(DataTest, SpawnsThatFailBetweenGoodOnesNameTheirOwnFileAndLeaveNothing) {
    resources().addTemplate("BadHp", R"({"components": [{"type": "Fighter", "fields": {"hp": 1.5}}]})");
    resources().addTemplate("BadTitle", R"({"components": [{"type": "Fighter", "fields": {"title": 3}}]})");
    // The bad field lies in the template that this one instances. The error has to name BadHp, the
    // file to be mended, and not HoldsBad, the one that was spawned.
    resources().addTemplate("HoldsBad", R"({"children": [{"template": "BadHp"}]})");
    const std::size_t before = world().entityCount();
    EXPECT_EQ(world().spawn("BadHp"), nullptr);
    EXPECT_TRUE(log_.contains("<template BadHp>: /components/0/fields/hp: expected an integer"));
    ASSERT_NE(world().spawn("Brawler"), nullptr);
    EXPECT_EQ(world().spawn("BadTitle"), nullptr);
    EXPECT_TRUE(log_.contains("<template BadTitle>: /components/0/fields/title: expected a string"));
    EXPECT_EQ(world().spawn("HoldsBad"), nullptr);
    EXPECT_TRUE(log_.contains("<template BadHp>: /components/0/fields/hp")) << lastLogLine();
    // Three entities for the single good spawn; anything more would be the remains of a copy that
    // failed halfway.
    EXPECT_EQ(world().entityCount(), before + 3) << "only the good Brawler (with its arm and hand) is left";
    // Spawning must still work after the nested failure, so no state of the failed read may
    // linger.
    ASSERT_NE(world().spawn("Brawler"), nullptr);
}

TEST_F(DataTest, BadContentNamesTheFileAndTheJsonPath) {
    struct Case {
        const char* scene;
        const char* message;
    };
    // The messages are searched for as parts of the log line, so some leave out the file name. The
    // last scene is cut off after its comma: the text is 28 bytes long, so the error lies at
    // offset 28, column 29, in the entity that never came, /entities/1.
    const std::vector<Case> cases{
        {R"({"entities": [{"components": [{"type": "Figter"}]}]})",
         "<scene bad>: /entities/0/components/0/type: unknown component type 'Figter'"},
        {R"({"entities": [{"components": [{"type": "Fighter", "fields": {"walkSpd": 1}}]}]})",
         "<scene bad>: /entities/0/components/0/fields/walkSpd: Fighter has no field 'walkSpd'"},
        {R"({"entities": [{"components": [{"type": "Fighter", "fields": {"hp": "lots"}}]}]})",
         "<scene bad>: /entities/0/components/0/fields/hp: expected an integer, got a string"},
        {R"({"entities": [{"components": [{"type": "Fighter", "fields": {"AttackList": [{"damage": 1}, {"damage": true}]}}]}]})",
         "/entities/0/components/0/fields/AttackList/1/damage: expected an integer, got a boolean"},
        {R"({"entities": [{"components": [{"type": "Fighter", "fields": {"stance": "Sleep"}}]}]})",
         "/fields/stance: 'Sleep' is not a value of STANCE"},
        {R"({"entities": [{"components": [{"type": "Fighter", "fields": {"hand": "Nowhere"}}]}]})",
         "/entities/0/components/0/fields/hand: no entity at path 'Nowhere'"},
        {R"({"entities": [{"name": "A"}, {"name": "A"}, {"components": [{"type": "Fighter", "fields": {"hand": "A"}}]}]})",
         "entity path 'A' is ambiguous"},
        {R"({"entities": [{"name": "A"}, {"components": [{"type": "Fighter", "fields": {"rival": "A"}}]}]})",
         "/fields/rival: 'A' has no Fighter"},
        {R"({"entities": [{"components": [{"type": "Fighter", "fields": {"effect": "Nope"}}]}]})",
         "/fields/effect: no template named 'Nope'"},
        {R"({"entities": [{"components": [{"type": "Fighter", "fields": {"ground": ["Lava"]}}]}]})",
         "/fields/ground/0: unknown layer 'Lava'"},
        {R"({"entities": [{"template": "Brawler", "overrides": [{"path": "Leg", "active": false}]}]})",
         "/entities/0/overrides/0/path: no entity at path 'Leg'"},
        {R"({"entities": [{"template": "Brawler", "overrides": [{"component": "Fighter", "fields": {"hp": 1}},
                                                                 {"component": "Fighter", "fields": {"hp": 2}}]}]})",
         "/entities/0/overrides/1/fields/hp: this field is already set by an earlier override"},
        {R"({"entities": [{"template": "Ghost"}]})", "/entities/0/template: no template named 'Ghost'"},
        {R"({"entities": [{"template": "Brawler", "part": "Leg"}]})", "/entities/0/part: no entity at path 'Leg'"},
        {R"({"entities": [{"template": "Brawler", "part": "."}]})",
         "/entities/0/part: a part names a child of the template, not its root"},
        {R"({"entities": [{"nmae": "typo"}]})", "<scene bad>: /entities/0/nmae: an entity has no key 'nmae'"},
        {R"({"entities": [{"name": "x"},)", "<scene bad>: byte offset 28 (line 1, column 29): /entities/1: syntax error while parsing value"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message from an earlier one cannot satisfy the search.
        log_.clear();
        // Each case uses the same scene name, so adding it again has to replace the text that was
        // there.
        resources().addScene("bad", c.scene);
        EXPECT_FALSE(world().scenes().loadNow("bad")) << c.scene;
        EXPECT_TRUE(log_.contains(c.message)) << "expected: " << c.message << "\ngot: "
                                              << (log_.lines().empty() ? "" : log_.lines().back().text);
        // Many of the cases fail only after some entities have been made, and those have to be
        // removed again.
        EXPECT_EQ(world().entityCount(), 0u) << "a failed load leaves nothing behind: " << c.scene;
    }
}

TEST_F(DataTest, BrokenTemplateContentNamesTheTemplateFile) {
    resources().addTemplate("Broken", R"({"components": [{"type": "Fighter", "fields": {"hp": 1.5}}]})");
    // The template names itself, so building it without a check would never end.
    resources().addTemplate("Loop", R"({"template": "Loop"})");
    EXPECT_EQ(world().spawn("Broken"), nullptr);
    EXPECT_TRUE(log_.contains("<template Broken>: /components/0/fields/hp: expected an integer, got a number"));
    EXPECT_EQ(world().spawn("Loop"), nullptr);
    EXPECT_TRUE(log_.contains("template 'Loop' instances itself"));
}

TEST_F(DataTest, AssetsAreReadIntoRecordsAndKept) {
    resources().addAsset("GameSettings", R"({"type": "Settings", "fields": {"framerate": 30}})");
    const Settings* s = resources().asset<Settings>("GameSettings");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->framerate, 30);
    EXPECT_EQ(s->timeScale, 1.0f);
    // The same pointer comes back, so the asset is read once and kept.
    EXPECT_EQ(resources().asset<Settings>("GameSettings"), s);

    // Attack is a registered type and this content is valid for it. It fails only because the
    // caller asks for Settings, which keeps a pointer of the wrong type from being handed out.
    resources().addAsset("Wrong", R"({"type": "Attack", "fields": {}})");
    EXPECT_EQ(resources().asset<Settings>("Wrong"), nullptr);
    EXPECT_TRUE(log_.contains("<asset Wrong>: /type: expected the type \"Settings\""));
    resources().addAsset("Typo", R"({"type": "Settings", "fields": {"framrate": 1}})");
    EXPECT_EQ(resources().asset<Settings>("Typo"), nullptr);
    // A misspelled key is an error even though each field of Settings has a default; otherwise the
    // typo would pass unnoticed.
    EXPECT_TRUE(log_.contains("<asset Typo>: /fields/framrate: Settings has no field 'framrate'"));
    EXPECT_EQ(resources().asset<Settings>("Missing"), nullptr);
    EXPECT_TRUE(log_.contains("no asset named 'Missing'"));
}

// Random garbage must give errors, never crashes.
TEST_F(DataTest, MalformedScenesAreRejectedCleanly) {
    // This text loads as it stands, so a rejection comes from the edits. It goes through a
    // template, an override and a list of records to reach much of the reader.
    const std::string base = R"({"entities": [{"template": "Brawler", "overrides": [{"component": "Fighter", "fields": {"AttackList": [{"damage": 3}]}}]}]})";
    // The fixed seed gives the same 300 texts on each run, so a failure can be repeated.
    engine::Pcg32 rng(1234);
    int rejected = 0;
    for (int i = 0; i < 300; ++i) {
        std::string text = base;
        // below(4) gives 0 to 3, so each text gets one to four edits.
        const int edits = 1 + static_cast<int>(rng.below(4));
        for (int k = 0; k < edits; ++k) {
            const std::size_t at = rng.below(static_cast<std::uint32_t>(text.size()));
            const char junk[] = "{}[]\",:0a-#./ ";
            // sizeof counts the terminating zero of the string, and the - 1 keeps it out of the
            // choice. The junk is mostly JSON punctuation, which breaks the structure more often
            // than letters would.
            text[at] = junk[rng.below(sizeof junk - 1)];
        }
        resources().addScene("fuzz", text);
        if (!world().scenes().loadNow("fuzz")) ++rejected;
    }
    // Not all texts have to fail: an edit may put back the character that was there or fall on a
    // space. Asking for more than half shows that the edits do reach the error paths.
    EXPECT_GT(rejected, 150);
}

}  // namespace
