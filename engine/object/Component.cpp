/*
 * Forwards a component's requests to the entity that holds it and, through that entity's host, to
 * the world, so the component keeps no timer or sequence state here. These calls go through the
 * entity pointer, which starts null, so a constructor cannot use them; onCreate is the earliest
 * hook that can.
 */
#include "engine/object/Component.h"

#include "engine/core/Log.h"
#include "engine/object/Entity.h"
#include "engine/object/TypeInfo.h"
#include "engine/sequence/Scheduler.h"

namespace engine {

World& Component::world() const { return entity_->world(); }

Transform& Component::transform() const { return entity_->transform(); }

void Component::setEnabled(bool enabled) { entity_->host().setEnabled(*this, enabled); }

std::string Component::describeOwner() const { return type_->name + " on '" + entity_->name() + "'"; }

SequenceId Component::startSequence(Name name, Sequence sequence) {
    // Only the entity's state is tested: a disabled component on an active entity still gets its
    // sequence started. On refusal the caller receives a default id.
    if (!entity_->activeInHierarchy()) {
        log::error("cannot start a sequence" + (name.empty() ? std::string() : " '" + name.str() + "'") +
                   " on the inactive entity '" + entity_->name() + "'");
        return {};
    }
    return entity_->host().sequences().start(*this, name, std::move(sequence));
}

// The id alone picks the sequence, whereas the name overload also passes this component, as names
// are looked up per owner.
void Component::stopSequence(SequenceId id) { entity_->host().sequences().stop(id); }

void Component::stopSequence(Name name) { entity_->host().sequences().stopNamed(*this, name); }

void Component::stopAllSequences() { entity_->host().sequences().stopAll(*this); }

void Component::invoke(Name method, float delaySeconds) { entity_->host().invoke(*this, method, delaySeconds); }

void Component::cancelInvoke(Name method) { entity_->host().cancelInvoke(*this, method); }

void Component::cancelInvokes() { entity_->host().cancelInvokes(*this); }

bool Component::isInvoking(Name method) const { return entity_->host().isInvoking(*this, method); }

bool Component::isInvoking() const { return entity_->host().isInvoking(*this); }

}  // namespace engine
