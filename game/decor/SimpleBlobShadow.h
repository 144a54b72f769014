#pragma once
// A dark blob laid on the ground under a bone: each frame a ray goes down from the bone to the ground
// layers; on a hit the entity's mesh sits there, grows with the bone's height and lies along the ground's
// slope, on a miss it is hidden.
#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "engine/object/Layers.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class SimpleBlobShadow : public engine::Component {
public:
    engine::Ref<engine::Entity> FollowBone;
    float BlobShadowSize = 1.0f;
    float DistanceScale = 2.0f;
    float Yoffset = 0;
    engine::LayerMask GroundLayerMask{0};
    bool followTerrainRotation = true;
    float rayDist = 10;

    // Late in the frame, so the blob is where the bone ended the frame (units move in their frame hooks).
    void onLateFrame() override;
    static void reflect(engine::TypeBuilder<SimpleBlobShadow>& t);
};

}  // namespace game
