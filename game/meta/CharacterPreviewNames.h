#pragma once
// The animation parameters of the preview models of the character panel (animation/CharacterPreview).
#include "engine/core/Name.h"

namespace game::preview_params {
inline const engine::Name land{"land"};  // set once the model stands on the stage
inline const engine::Name run{"run"};    // held while it runs to its mark
}  // namespace game::preview_params
