// Entities, transforms, weak references and look-ups.
#include "TestWorld.h"
#include "engine/math/Mathf.h"

namespace {

using engine::Component;
using engine::Entity;
using engine::Name;
using engine::Quat;
using engine::Ref;
using engine::Vec3;

// Two distinct empty types are enough here: the look-ups tell components apart by type alone, so a
// search for one must not return the other.
class Tagged : public Component {};
class Other : public Component {};

class ObjectTest : public testing_support::WorldTest {
protected:
    ObjectTest() {
        // GoogleTest builds a new fixture for each test, so in a full run these registrations
        // repeat and must accept the same type and name again.
        engine::registerComponent<Tagged>("ObjectTagged");
        engine::registerComponent<Other>("ObjectOther");
    }
};

// Compares per axis with a tolerance, since rotations by 90 degrees in floating point leave small
// residues where the exact answer is 0.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(ObjectTest, RefsReadEmptyOnceTheTargetIsDestroyedAndSurviveSlotReuse) {
    Entity* e = world().createEntity("e");
    auto* c = e->addComponent<Tagged>();
    Ref<Entity> re(e);
    Ref<Tagged> rc(c);
    // A handle converted to the base type must track the same target, so it has to empty together
    // with rc.
    Ref<Component> rbase(rc);
    world().destroy(e);
    // destroy() only marks the entity: handles still resolve until the next step carries the
    // removal out.
    EXPECT_TRUE(re && rc);
    step();
    EXPECT_FALSE(re);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rbase);
    EXPECT_THROW(re->name(), std::logic_error);
    // A new entity may take the freed slot; the old handle still reads empty.
    Entity* fresh = world().createEntity("fresh");
    EXPECT_FALSE(re);
    // A handle must tell occupants of a slot apart, because the old and new entity could share one
    // address.
    EXPECT_EQ(Ref<Entity>(fresh).get(), fresh);
}

TEST_F(ObjectTest, DestroyingAParentDestroysItsSubtreeButADestroyedComponentLeavesTheEntity) {
    Entity* parent = world().createEntity("parent");
    Entity* child = world().createEntity("child", parent);
    Ref<Entity> rchild(child);
    auto* other = parent->addComponent<Other>();
    Ref<Other> rother(other);
    // Removing only the component first shows that the parent stays usable, since it is queried
    // again after the step.
    world().destroy(other);
    step();
    EXPECT_FALSE(rother);
    EXPECT_EQ(parent->getComponent<Other>(), nullptr);
    world().destroy(parent);
    step();
    EXPECT_FALSE(rchild);
    EXPECT_EQ(world().entityCount(), 0u);
}

TEST_F(ObjectTest, WorldPlacementComposesThroughParents) {
    Entity* parent = world().createEntity("parent");
    parent->transform().setLocalPosition({1, 0, 0});
    parent->transform().setLocalRotation(Quat::euler(0, 90, 0));
    parent->transform().setLocalScale({2, 2, 2});
    Entity* child = world().createEntity("child", parent);
    child->transform().setLocalPosition({0, 0, 1});
    // The parent's yaw of 90 degrees turns its forward (+z) to +x; scale 2 doubles the distance.
    expectNear(child->transform().position(), {3, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});
    // Setting a world position inverts the parent's placement: (1,4,0) minus (1,0,0) is (0,4,0),
    // the yaw leaves y alone, and dividing by scale 2 gives (0,2,0).
    child->transform().setPosition({1, 4, 0});
    expectNear(child->transform().localPosition(), {0, 2, 0});
    // Re-parenting keeps the world placement unless told otherwise.
    child->setParent(nullptr);
    expectNear(child->transform().position(), {1, 4, 0});
    // With false the local numbers are kept instead. As a root, the child had local (1,4,0), and
    // that stays while its world position changes.
    child->setParent(parent, false);
    expectNear(child->transform().localPosition(), {1, 4, 0});
}

TEST_F(ObjectTest, AnEntityCannotGoUnderItsOwnDescendant) {
    Entity* a = world().createEntity("a");
    Entity* b = world().createEntity("b", a);
    // Detaching and re-attaching must leave the ancestry correct, so that the next call is still
    // recognised as a cycle.
    b->setParent(nullptr);
    b->setParent(a);
    a->setParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(log_.contains("cannot put 'a' under its own descendant 'b'"));
}

TEST_F(ObjectTest, ActivationFollowsTheHierarchy) {
    Entity* root = world().createEntity("root");
    Entity* child = world().createEntity("child", root);
    child->setActive(false);
    root->setActive(false);
    // The child's own flag can change under an inactive parent, but it takes effect in the
    // hierarchy only once root is active again.
    child->setActive(true);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    root->setActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(ObjectTest, FindByTagSeesActiveEntitiesInCreationOrder) {
    const Name enemy("Enemy");
    Entity* a = world().createEntity("a");
    Entity* b = world().createEntity("b");
    Entity* c = world().createEntity("c", b);
    a->setTag(enemy);
    b->setTag(enemy);
    c->setTag(enemy);
    EXPECT_EQ(world().findWithTag(enemy), a);
    a->setActive(false);
    EXPECT_EQ(world().findWithTag(enemy), b);
    EXPECT_EQ(world().findAllWithTag(enemy), (std::vector<Entity*>{b, c}));
    // Tags are not inherited: retagging b removes only b from the results, and its child c still
    // matches.
    b->setTag(Name("Dead"));
    EXPECT_EQ(world().findAllWithTag(enemy), std::vector<Entity*>{c});
    EXPECT_EQ(world().findWithTag(Name("Nobody")), nullptr);
}

TEST_F(ObjectTest, ComponentLookupsByType) {
    Entity* root = world().createEntity("root");
    Entity* hidden = world().createEntity("hidden", root);
    Entity* leaf = world().createEntity("leaf", root);
    auto* inHidden = hidden->addComponent<Tagged>();
    auto* inLeaf = leaf->addComponent<Tagged>();
    // An entity may hold several components of one type, so leaf alone accounts for both active
    // matches, and hidden adds the third when inactive ones are included.
    leaf->addComponent<Tagged>();
    hidden->setActive(false);
    EXPECT_EQ(root->getComponentInChildren<Tagged>(), inLeaf);
    // hidden was created before leaf, so it comes first once inactive children count.
    EXPECT_EQ(root->getComponentInChildren<Tagged>(true), inHidden);
    EXPECT_EQ(root->getComponentsInChildren<Tagged>().size(), 2u);
    EXPECT_EQ(leaf->getComponents<Tagged>().size(), 2u);
    EXPECT_EQ(leaf->getComponentInParent<Other>(), nullptr);
    root->addComponent<Other>();
    EXPECT_NE(leaf->getComponentInParent<Other>(), nullptr);
    EXPECT_EQ(world().findComponents<Tagged>().size(), 2u);
    EXPECT_EQ(world().findComponents<Tagged>(true).size(), 3u);
    EXPECT_EQ(world().find("root/leaf"), leaf);
    // A path look-up from the world skips inactive entities, whereas findChild on the parent still
    // reaches them.
    EXPECT_EQ(world().find("root/hidden"), nullptr);
    EXPECT_EQ(root->findChild("hidden"), hidden);
}

TEST_F(ObjectTest, DestroyAfterADelayOfScaledTime) {
    Entity* e = world().createEntity("e");
    Ref<Entity> ref(e);
    world().destroyAfter(e, 0.5f);
    // The delay expires on the 30th step, which fits steps of 1/60 s: 29 steps give about 0.483 s,
    // still short of 0.5.
    step(29);
    EXPECT_TRUE(ref);
    step(1);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, OnlyRootsPersist) {
    Entity* root = world().createEntity("root");
    Entity* child = world().createEntity("child", root);
    child->persist();
    EXPECT_TRUE(log_.contains("only a root entity can persist"));
    root->persist();
    // Persisting a root takes its descendants along, so the child changes scene although its own
    // request was refused.
    EXPECT_EQ(child->scene(), engine::Entity::persistentScene);
}

}  // namespace
