#pragma once
// Builds entities from content: plain entity nodes, template instances with overrides, whole scenes.
// Everything it builds is dormant (no hook has run) until the world awakens it; on bad content it throws
// ContentError, and after a scene discard() removes what was built so far (a template removes its own).
//
// An entity node:
//   {"name", "id", "tag", "layer", "active", "position", "rotation", "scale",
//    "components": [{"type": "T", "enabled": true, "fields": {...}}], "children": [node, ...]}
// A template instance: {"template": "Name", <any of the above>, "overrides": [
//    {"path": "Arm/Hand", "component": "T", "index": 0, "fields": {...}},
//    {"path": "Arm", "active": false},
//    {"path": "Arm", "template": "OtherArm"}]}   (the entity at the path, not the root, replaced by a copy of
//    the template under the same name, position and rotation, with the copy's own scale; references that
//    other files bound to the old entity read empty)
// where "components" and "children" are added to the instance's root. With "part": "Model" the instance is
// only the entity at that path of the copy (with the template's own overrides), in the copy's place; the
// rest of the copy is dropped before any hook runs, and the instance's keys apply to the part.
// Entity references name entities of the same file: "Arm/Hand" (in a scene the first name is a root,
// in a template a child of the root), "." (a template's root) or "#id".
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Entity;
class ReadContext;
class Resources;
class World;

class EntityBuilder {
public:
    EntityBuilder(World& world, Resources& resources, int scene) : world_(world), resources_(resources), scene_(scene) {}

    // A template's copy, its root in `scene`; on bad content it throws having removed what it built, so
    // there is nothing to discard. A builder kept for many spawns keeps its working storage.
    Entity* buildTemplate(std::string_view name, Entity* parent, int scene);
    std::vector<Entity*> buildScene(const nlohmann::json& doc, const std::string& file);
    // Removes every entity built so far (after a failure).
    void discard();

private:
    struct Scope {
        Entity* root = nullptr;  // set for a template; a scene's roots are the world's
        std::vector<Entity*> roots;
        std::unordered_map<std::string, Entity*> ids;
    };

    Entity* buildNode(const nlohmann::json& node, Entity* parent, Scope& scope, ReadContext& ctx);
    Entity* buildInstance(const nlohmann::json& node, Entity* parent, Scope& scope, ReadContext& ctx);
    Entity* buildTemplateRoot(std::string_view name, Entity* parent, ReadContext* outer);
    void applyPlacement(Entity& e, const nlohmann::json& node, ReadContext& ctx);
    void addComponents(Entity& e, const nlohmann::json& list, ReadContext& ctx);
    void addChildren(Entity& e, const nlohmann::json& list, Scope& scope, ReadContext& ctx);
    void applyOverrides(Entity& root, const nlohmann::json& list, ReadContext& ctx);
    Entity& takePart(Entity& root, const nlohmann::json& path, ReadContext& ctx);
    Entity& replaceWithTemplate(Entity& old, const nlohmann::json& name, ReadContext& ctx);
    void registerId(Scope& scope, const nlohmann::json& node, Entity& e, ReadContext& ctx);
    void resolve(Scope& scope, ReadContext& ctx);
    Entity* lookup(const Scope& scope, std::string_view path, std::string& error) const;

    World& world_;
    Resources& resources_;
    int scene_;
    std::vector<Entity*> built_;  // top-level entities, for discard
    // The templates being built, outermost first; each name outlives its own nested build.
    std::vector<std::string_view> templateStack_;
    std::string templateFile_;  // the file of the template being opened; its context hands the storage back
};

}  // namespace engine
