#pragma once
// How a renderer's surface looks beyond its shape: a tint, a main texture (a picture of the content's
// sprites, or a texture the frontend renders into) placed by an offset and a scale in texture space, shader
// keywords such as "_EMISSION" and an emissive colour, and the number of passes a full-screen effect draws.
// Shared materials are content assets (assets/**/NAME.json of type "Material"); properties are reached by
// the shader names the game uses ("_MainTex", "_Color", "_EmissionColor").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Color.h"
#include "engine/math/Vec.h"

namespace engine {

template <class T>
class TypeBuilder;
struct RenderTexture;

struct Material {
    Color color = Color::white();
    std::string mainTexture;  // a sprite of the content (sprites/NAME.png); empty: untextured
    std::shared_ptr<RenderTexture> mainRenderTexture;  // drawn instead of mainTexture when set
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    Color emissionColor = Color::black();
    std::vector<std::string> keywords;
    int passCount = 1;

    // By shader property name; a name the material does not have is logged and changes nothing.
    void setTextureOffset(std::string_view property, Vec2 offset);
    void setTextureScale(std::string_view property, Vec2 scale);
    Vec2 textureOffset(std::string_view property) const;
    Vec2 textureScale(std::string_view property) const;
    void setColor(std::string_view property, Color c);
    Color colorOf(std::string_view property) const;

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
    bool emits() const { return isKeywordEnabled("_EMISSION"); }

    static void reflect(TypeBuilder<Material>& t);
};

}  // namespace engine
