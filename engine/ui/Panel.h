#pragma once
// Marks an entity as one of a scene's named panels: the screens the scripts switch on and off (a menu,
// a dialog, a result). Showing or hiding one is a "panel" event of the trace, from the activation hooks
// alone, so nothing scans the interface to learn which panel shows; the report lists the shown ones.
#include "engine/object/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Panel : public Component {
public:
    void onActivate() override;
    void onDeactivate() override;
    static void reflect(TypeBuilder<Panel>& t);
};

}  // namespace engine
