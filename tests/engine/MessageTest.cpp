// Named messages and Multicast events.
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/message/Multicast.h"

namespace {

using engine::Component;
using engine::Entity;
using engine::MessageArg;
using engine::Name;
using engine::Vec3;

// The values are explicit because a message carries an enum as its integer: MessageArg{7} arrives
// as Angry.
enum class Mood { Calm = 0, Angry = 7 };

// Notes each delivery as one line of text, so a test can compare which method ran and with what
// value. There is one method for each kind of argument, and a null entity is noted as "nobody".
class Listener : public Component {
public:
    std::vector<std::string> got;
    void Bare() { got.push_back("bare"); }
    void Flag(bool b) { got.push_back(b ? "flag true" : "flag false"); }
    void Count(int n) { got.push_back("count " + std::to_string(n)); }
    void Amount(float f) { got.push_back("amount " + std::to_string(f)); }
    void Say(const std::string& s) { got.push_back("say " + s); }
    void Move(Vec3 v) { got.push_back("move " + std::to_string(v.y)); }
    void Meet(Entity* e) { got.push_back(std::string("meet ") + (e ? e->name() : "nobody")); }
    void Feel(Mood m) { got.push_back("feel " + std::to_string(static_cast<int>(m))); }
    // Messages find a method by the name given here, so that string has to match the Name a sender
    // uses.
    static void reflect(engine::TypeBuilder<Listener>& t) {
        t.method("Bare", &Listener::Bare)
            .method("Flag", &Listener::Flag)
            .method("Count", &Listener::Count)
            .method("Amount", &Listener::Amount)
            .method("Say", &Listener::Say)
            .method("Move", &Listener::Move)
            .method("Meet", &Listener::Meet)
            .method("Feel", &Listener::Feel);
    }
};

// Bounces a message back and forth forever.
class Echo : public Component {
public:
    // Left empty, this ends the chain: Bounce() then counts and sends nothing.
    engine::Ref<Entity> other;
    int heard = 0;
    // The count rises before the message goes on, so a delivery is counted even if the next send
    // is refused. The send runs inside this call, which is why a chain of entities nests as deep
    // as it is long.
    void Bounce() {
        ++heard;
        if (other) other->sendMessage(Name("Bounce"));
    }
    static void reflect(engine::TypeBuilder<Echo>& t) { t.method("Bounce", &Echo::Bounce); }
};

class MessageTest : public testing_support::WorldTest {
protected:
    // The components have to be registered before a test adds them. A new fixture is built for
    // each test, so registering the same type under the same name again has to be accepted.
    MessageTest() {
        engine::registerComponent<Listener>("MessageListener");
        engine::registerComponent<Echo>("MessageEcho");
    }
};

TEST_F(MessageTest, EveryArgumentKindReachesItsMethod) {
    Entity* target = world().createEntity("target");
    Entity* friendly = world().createEntity("friend");
    auto* l = target->addComponent<Listener>();
    struct Case {
        const char* method;
        MessageArg arg;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"Bare", {}, "bare"},
        {"Bare", MessageArg{5}, "bare"},  // a method without a parameter ignores the argument
        {"Flag", MessageArg{true}, "flag true"},
        {"Count", MessageArg{3}, "count 3"},
        {"Amount", MessageArg{2.5f}, "amount 2.500000"},
        {"Amount", MessageArg{2}, "amount 2.000000"},  // integers reach float parameters
        {"Say", MessageArg{std::string("hi")}, "say hi"},
        {"Move", MessageArg{Vec3{0, 4, 0}}, "move 4.000000"},
        {"Meet", MessageArg{engine::Ref<Entity>(friendly)}, "meet friend"},
        {"Meet", {}, "meet nobody"},
        {"Feel", MessageArg{7}, "feel 7"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the comparison sees only the delivery of this message and
        // would also catch a second one.
        l->got.clear();
        EXPECT_TRUE(target->sendMessage(Name(c.method), c.arg)) << c.method;
        EXPECT_EQ(l->got, std::vector<std::string>{c.expected}) << c.method;
    }
}

TEST_F(MessageTest, AMismatchedArgumentIsLoggedAndSkipped) {
    Entity* target = world().createEntity("target");
    auto* l = target->addComponent<Listener>();
    // A string is not converted to int: the method is not called at all, and the log names the
    // message, the component, the entity and both kinds.
    target->sendMessage(Name("Count"), MessageArg{std::string("three")});
    EXPECT_TRUE(l->got.empty());
    EXPECT_TRUE(log_.contains("message 'Count' to MessageListener on 'target' carries string but the method takes int"));
}

TEST_F(MessageTest, EveryComponentWithTheMethodReceivesItInOrder) {
    Entity* target = world().createEntity("target");
    auto* a = target->addComponent<Listener>();
    // A component without the method, standing between two that have it, must not stop the
    // delivery.
    target->addComponent<Echo>();
    auto* b = target->addComponent<Listener>();
    target->sendMessage(Name("Count"), MessageArg{1});
    EXPECT_EQ(a->got.size(), 1u);
    EXPECT_EQ(b->got.size(), 1u);
}

TEST_F(MessageTest, MissingReceiverIsSilentUnlessOneIsRequired) {
    Entity* target = world().createEntity("target");
    target->addComponent<Listener>();
    EXPECT_FALSE(target->sendMessage(Name("Nobody")));
    EXPECT_TRUE(log_.lines().empty());
    // Asking for a receiver adds only the log line; the result is false either way.
    EXPECT_FALSE(target->sendMessage(Name("Nobody"), {}, engine::Receiver::Required));
    EXPECT_TRUE(log_.contains("message 'Nobody' has no receiver on 'target'"));
}

TEST_F(MessageTest, InactiveEntitiesReceiveNothingButDisabledComponentsDo) {
    Entity* target = world().createEntity("target");
    auto* l = target->addComponent<Listener>();
    // Disabling a component does not cut it off from messages, but deactivating its entity does,
    // and the send then returns false.
    l->setEnabled(false);
    target->sendMessage(Name("Bare"));
    EXPECT_EQ(l->got.size(), 1u);
    target->setActive(false);
    EXPECT_FALSE(target->sendMessage(Name("Bare")));
    EXPECT_EQ(l->got.size(), 1u);
}

TEST_F(MessageTest, UpwardsReachesTheEntityAndEachAncestor) {
    Entity* top = world().createEntity("top");
    // The middle entity has no component at all, so the message has to pass through it to reach
    // the top.
    Entity* mid = world().createEntity("mid", top);
    Entity* leaf = world().createEntity("leaf", mid);
    auto* lt = top->addComponent<Listener>();
    auto* ll = leaf->addComponent<Listener>();
    EXPECT_TRUE(leaf->sendMessageUpwards(Name("Count"), MessageArg{9}));
    EXPECT_EQ(ll->got, std::vector<std::string>{"count 9"});
    EXPECT_EQ(lt->got, std::vector<std::string>{"count 9"});
    // False means that neither the entity nor any ancestor had the method.
    EXPECT_FALSE(mid->sendMessageUpwards(Name("Nobody")));
}

TEST_F(MessageTest, ARunawayChainIsCappedWithALogLine) {
    // A chain that never comes back to a method it passed: each entity passes the message to the next.
    const int length = engine::World::maxMessageDepth + 10;
    std::vector<Echo*> echoes;
    for (int i = 0; i < length; ++i) echoes.push_back(world().createEntity("e" + std::to_string(i))->addComponent<Echo>());
    // The last echo keeps an empty `other`, so the chain would end by itself. It is ten entities
    // longer than the cap, so the sum shows where it was cut.
    for (int i = 0; i + 1 < length; ++i) echoes[static_cast<std::size_t>(i)]->other = &echoes[static_cast<std::size_t>(i + 1)]->entity();
    auto heard = [&] {
        int n = 0;
        for (const Echo* e : echoes) n += e->heard;
        return n;
    };
    echoes.front()->entity().sendMessage(Name("Bounce"));
    // Just as many handlers ran as the cap allows; the send after that was refused, with one log
    // line for the whole chain.
    EXPECT_EQ(heard(), engine::World::maxMessageDepth);
    EXPECT_EQ(log_.count("a runaway chain"), 1u);
    // The line is logged at most once per frame, so the next one needs a step of the world.
    step();
    echoes.front()->entity().sendMessage(Name("Bounce"));  // a new frame logs again
    EXPECT_EQ(log_.count("a runaway chain"), 2u);
}

TEST_F(MessageTest, AMessageThatComesBackToTheMethodHandlingItIsStoppedAtOnce) {
    Entity* a = world().createEntity("a");
    Entity* b = world().createEntity("b");
    auto* ea = a->addComponent<Echo>();
    auto* eb = b->addComponent<Echo>();
    ea->other = b;
    eb->other = a;
    // a counts 1 and sends to b, b counts 1 and sends back to a, whose Bounce() has not returned
    // yet, so that third delivery is refused and the sum is 2.
    a->sendMessage(Name("Bounce"));
    EXPECT_EQ(ea->heard + eb->heard, 2) << "the loop is cut at its first turn, not when the chain is 64 deep";
    EXPECT_TRUE(log_.contains("message 'Bounce' came back to MessageEcho on 'a' while it was handling it"));
    EXPECT_FALSE(log_.contains("runaway"));
    // With b's link gone the message goes from a to b and ends there, adding 2 to the count. It
    // also shows that the mark on a method being handled is removed once it returns.
    eb->other = nullptr;
    a->sendMessage(Name("Bounce"));
    EXPECT_EQ(ea->heard + eb->heard, 4) << "later messages are delivered as usual";
}

TEST_F(MessageTest, AMethodNameWithTwoArgumentKindsFailsAtRegistration) {
    struct First : Component {
        void Clash(int) {}
        static void reflect(engine::TypeBuilder<First>& t) { t.method("ClashingName", &First::Clash); }
    };
    struct Second : Component {
        void Clash(float) {}
        static void reflect(engine::TypeBuilder<Second>& t) { t.method("ClashingName", &Second::Clash); }
    };
    struct Bare : Component {
        void Clash() {}
        static void reflect(engine::TypeBuilder<Bare>& t) { t.method("ClashingName", &Bare::Clash); }
    };
    // A method without a parameter ignores whatever a message carries: it fits beside either.
    engine::registerComponent<Bare>("MessageClashBare");
    // The first method with a parameter fixes the argument kind of the name, here int. It belongs
    // to the name and not to the component, so the float method of another type clashes with it.
    engine::registerComponent<First>("MessageClashFirst");
    EXPECT_THROW(engine::registerComponent<Second>("MessageClashSecond"), std::logic_error);
}

// ---- Multicast ----

struct Subscriber : engine::Handled {
    // `log` is borrowed and must outlive the subscriber. Tests share one vector among several
    // subscribers to see the order of their calls.
    Subscriber(std::vector<std::string>* log_, std::string name_) : log(log_), name(std::move(name_)) {}
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + " " + std::to_string(v)); }
};

TEST(MulticastTest, HandlersRunInSubscriptionOrderAndAreRemovedByTheirKey) {
    std::vector<std::string> got;
    engine::Multicast<int> event;
    Subscriber a{&got, "a"}, b{&got, "b"};
    event.add(&a, &Subscriber::OnValue);
    event.add(&b, &Subscriber::OnValue);
    // A lambda has no object and method to be removed by, so subscribe() returns a token, and
    // resetting the token unsubscribes it.
    engine::Subscription lambda = event.subscribe([&got](int v) { got.push_back("lambda " + std::to_string(v)); });
    event.raise(1);
    event.remove(&a, &Subscriber::OnValue);
    lambda.reset();
    event.raise(2);
    EXPECT_EQ(got, (std::vector<std::string>{"a 1", "b 1", "lambda 1", "b 2"}));
    EXPECT_EQ(event.count(), 1u);
}

TEST(MulticastTest, UnsubscribingInsideARaiseSkipsTheRemovedHandler) {
    std::vector<std::string> got;
    engine::Multicast<int> event;
    Subscriber b{&got, "b"}, c{&got, "c"};
    // Declared before it is assigned, so that the lambda can capture it by reference and reset its
    // own subscription.
    engine::Subscription first;
    first = event.subscribe([&](int v) {
        got.push_back("a " + std::to_string(v));
        event.remove(&b, &Subscriber::OnValue);  // not yet called: must not be
        first.reset();                           // itself, while running
    });
    event.add(&b, &Subscriber::OnValue);
    event.add(&c, &Subscriber::OnValue);
    event.raise(1);
    event.raise(2);
    // The first raise skips the removed b and still reaches c, so removals during the walk do not
    // shift it past a handler. The second raise finds c alone.
    EXPECT_EQ(got, (std::vector<std::string>{"a 1", "c 1", "c 2"}));
}

TEST(MulticastTest, SubscribingInsideARaiseTakesEffectAtTheNextRaise) {
    std::vector<std::string> got;
    engine::Multicast<int> event;
    // The event holds plain addresses, so each subscriber is allocated on its own: it stays in
    // place when the vector grows.
    std::vector<std::unique_ptr<Subscriber>> late;
    engine::Subscription first = event.subscribe([&](int v) {
        got.push_back("first " + std::to_string(v));
        late.push_back(std::make_unique<Subscriber>(&got, "late" + std::to_string(v)));
        event.add(late.back().get(), &Subscriber::OnValue);
    });
    event.raise(1);
    event.raise(2);
    // late1 joins during the first raise and hears only the second. late2 joins during the second
    // and hears nothing.
    EXPECT_EQ(got, (std::vector<std::string>{"first 1", "first 2", "late1 2"}));
}

TEST(MulticastTest, AHandlerAddedTwiceRunsTwiceAndNeedsTwoRemovals) {
    std::vector<std::string> got;
    engine::Multicast<int> event;
    Subscriber a{&got, "a"};
    event.add(&a, &Subscriber::OnValue);
    event.add(&a, &Subscriber::OnValue);
    event.raise(1);
    // One removal takes away one of the two equal entries, so the second raise still calls the
    // handler once.
    event.remove(&a, &Subscriber::OnValue);
    event.raise(2);
    event.remove(&a, &Subscriber::OnValue);
    event.raise(3);
    EXPECT_EQ(got, (std::vector<std::string>{"a 1", "a 1", "a 2"}));
    EXPECT_TRUE(event.empty());
}

// A subscriber that forgets to unsubscribe is dropped when it goes, even while a raise walks the list.
TEST(MulticastTest, ASubscriberThatIsGoneIsNeverCalled) {
    std::vector<std::string> got;
    engine::Multicast<int> event;
    auto a = std::make_unique<Subscriber>(&got, "a");
    auto b = std::make_unique<Subscriber>(&got, "b");
    // The token `first` lives to the end of the test, so this handler also runs in the second
    // raise, where resetting the empty pointer does nothing.
    engine::Subscription first = event.subscribe([&](int) { b.reset(); });  // b goes before its turn
    event.add(a.get(), &Subscriber::OnValue);
    event.add(b.get(), &Subscriber::OnValue);
    {
        // The token ends with this block and takes its handler along, so the second raise does not
        // add a "scoped" line.
        engine::Subscription scoped = event.subscribe([&](int v) { got.push_back("scoped " + std::to_string(v)); });
        event.raise(1);
    }
    // Destroyed with no call to remove(): the event has to notice by itself that the subscriber is
    // gone.
    a.reset();
    event.raise(2);
    EXPECT_EQ(got, (std::vector<std::string>{"a 1", "scoped 1"}));
    EXPECT_EQ(event.count(), 1u) << "only the token still held";
}

}  // namespace
