// The unit's state: the one place it changes, and each change seen in the trace.
#include "GameWorld.h"
#include "TraceRecorder.h"
#include "game/core/UnitState.h"

namespace {

using game::UNITSTATE;
using UnitStateTest = testing_support::GameTest;

TEST_F(UnitStateTest, EveryChangeOfAUnitsStateIsTracedBySetStateOrMessageAndTheSameStateIsNone) {
    engine::Entity* unit = world().createEntity("Hero");
    auto* state = unit->addComponent<game::UnitState>();
    testing_support::TraceRecorder trace;
    state->SetState(UNITSTATE::IDLE);  // the state it starts in
    state->SetState(UNITSTATE::WALK);
    state->SetState(UNITSTATE::WALK);
    unit->sendMessage(engine::Name("SetState"), engine::MessageArg(static_cast<int>(UNITSTATE::JUMPING)));
    EXPECT_EQ(state->currentState(), UNITSTATE::JUMPING);
    EXPECT_EQ(trace.of("state"), (std::vector<std::string>{"state unit='Hero' state='WALK'", "state unit='Hero' state='JUMPING'"}));
}

}  // namespace
