#include "engine/object/Component.h"

#include "engine/core/Log.h"
#include "engine/object/Entity.h"
#include "engine/object/World.h"

namespace engine {

World& Component::world() const { return entity_->world(); }

Transform& Component::transform() const { return entity_->transform(); }

void Component::setEnabled(bool enabled) { world().setEnabled(*this, enabled); }

SequenceId Component::startSequence(Name name, Sequence sequence) {
    if (!entity_->activeInHierarchy()) {
        log::error("cannot start a sequence" + (name.empty() ? std::string() : " '" + name.str() + "'") +
                   " on the inactive entity '" + entity_->name() + "'");
        return {};
    }
    return world().sequences().start(*this, name, std::move(sequence));
}

void Component::stopSequence(SequenceId id) { world().sequences().stop(id); }

void Component::stopSequence(Name name) { world().sequences().stopNamed(*this, name); }

void Component::stopAllSequences() { world().sequences().stopAll(*this); }

void Component::invoke(Name method, float delaySeconds) { world().delayedCalls().schedule(*this, method, delaySeconds); }

void Component::cancelInvoke(Name method) { world().delayedCalls().cancel(*this, method); }

void Component::cancelInvokes() { world().delayedCalls().cancelAll(*this); }

bool Component::isInvoking(Name method) const { return world().delayedCalls().pending(*this, method); }

bool Component::isInvoking() const { return world().delayedCalls().pending(*this); }

}  // namespace engine
