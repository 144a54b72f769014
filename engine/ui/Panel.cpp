/*
 * Writes a trace event with the entity's name on each activation and deactivation.
 */
#include "engine/ui/Panel.h"

#include "engine/core/Trace.h"
#include "engine/data/Reflect.h"
#include "engine/object/Entity.h"

namespace engine {

// Panel has no fields of its own for content to set.
void Panel::reflect(TypeBuilder<Panel>&) {}

void Panel::onActivate() { trace::event("panel", {{"name", entity().name()}, {"shown", true}}); }

void Panel::onDeactivate() { trace::event("panel", {{"name", entity().name()}, {"shown", false}}); }

}  // namespace engine
