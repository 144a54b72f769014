/*
 * Reads and changes a material's values by shader property name. Colours go through colorSlot and
 * texture placement through isMainTexture, so a name is accepted or refused alike for reading and
 * writing. A refused name is logged on each call, reads included, and the reader then returns a
 * fallback value.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"

namespace engine {

namespace {

constexpr std::string_view mainTex = "_MainTex";

// The colour slots by shader name, so reads and writes share one table.
template <class M>
auto* colorSlot(M& m, std::string_view property) {
    using Slot = decltype(&m.color);
    if (property == "_Color") return &m.color;
    if (property == "_EmissionColor") return &m.emissionColor;
    // The cast gives this return the same type as the others, as auto* requires; for a const
    // material that is a pointer to const.
    return static_cast<Slot>(nullptr);
}

bool isMainTexture(std::string_view property) {
    if (property == mainTex) return true;
    log::error("material has no texture property '" + std::string(property) + "'");
    return false;
}

}  // namespace

// mainRenderTexture is not listed, so it has to be set from code.
void Material::reflect(TypeBuilder<Material>& t) {
    t.field("color", &Material::color)
        .field("mainTexture", &Material::mainTexture)
        .field("mainTextureOffset", &Material::mainTextureOffset)
        .field("mainTextureScale", &Material::mainTextureScale)
        .field("emissionColor", &Material::emissionColor)
        .field("keywords", &Material::keywords)
        .field("passCount", &Material::passCount, atLeast(0.0));
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
    if (isMainTexture(property)) mainTextureOffset = offset;
}

void Material::setTextureScale(std::string_view property, Vec2 scale) {
    if (isMainTexture(property)) mainTextureScale = scale;
}

Vec2 Material::textureOffset(std::string_view property) const {
    return isMainTexture(property) ? mainTextureOffset : Vec2{};
}

Vec2 Material::textureScale(std::string_view property) const {
    // The fallback is 1, not 0, because a scale of 1 leaves texture coordinates unchanged.
    return isMainTexture(property) ? mainTextureScale : Vec2{1, 1};
}

void Material::setColor(std::string_view property, Color c) {
    if (Color* slot = colorSlot(*this, property)) *slot = c;
    else log::error("material has no colour property '" + std::string(property) + "'");
}

Color Material::colorOf(std::string_view property) const {
    if (const Color* slot = colorSlot(*this, property)) return *slot;
    log::error("material has no colour property '" + std::string(property) + "'");
    return Color::black();
}

void Material::enableKeyword(std::string_view keyword) {
    // The check keeps a keyword from being listed twice, however often it is enabled.
    if (!isKeywordEnabled(keyword)) keywords.emplace_back(keyword);
}

// Removes every equal entry, so repeats that came in through the keywords field go too; an absent
// keyword changes nothing.
void Material::disableKeyword(std::string_view keyword) { std::erase(keywords, keyword); }

bool Material::isKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

}  // namespace engine
