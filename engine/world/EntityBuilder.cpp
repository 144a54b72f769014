/*
 * Turns JSON scenes and templates into dormant entities in two passes: the node tree is built
 * first, then the references its fields made are bound by path or id. buildNode makes plain
 * entities and hands nodes with a "template" key to buildInstance, which has buildTemplateRoot
 * build the copy and then changes it; addChildren leads back to buildNode, so the recursion
 * follows the JSON. Each file gets its own Scope and ReadContext, so its names and ids resolve
 * within that file. A failure travels up as an exception, and the levels that created an entity
 * destroy it on the way.
 */
#include "engine/world/EntityBuilder.h"

#include <algorithm>
#include <set>

#include "engine/data/Codec.h"
#include "engine/data/Resources.h"
#include "engine/world/World.h"

namespace engine {

namespace {
// The keys applyPlacement handles, plus "id". checkKeys accepts them on nodes, instances and
// overrides alike, so a key added to applyPlacement must be listed here too or it is refused.
const std::set<std::string, std::less<>> placementKeys{"name", "id", "tag", "layer", "active", "position", "rotation", "scale"};

// Refuses a key that is neither a placement key nor in extra, so a misspelt "postion" is an error
// at its own place in the file instead of being silently ignored.
void checkKeys(const Json& node, std::initializer_list<std::string_view> extra, ReadContext& ctx, const char* what) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& k = it.key();
        if (placementKeys.count(k) || std::find(extra.begin(), extra.end(), k) != extra.end()) continue;
        ReadContext::At at(ctx, k);
        ctx.fail(std::string(what) + " has no key '" + k + "'");
    }
}

// j is the value itself, already looked up by the caller; key only marks the position that errors
// report while the read lasts.
template <class T>
T read(const Json& j, ReadContext& ctx, const char* key) {
    ReadContext::At at(ctx, key);
    T value{};
    Codec<T>::read(value, j, ctx);
    return value;
}

// "Arm/Hand" gives "Arm" and "Hand": the first slash is at 3, the second search finds none and
// stops at the size, 8, and start becomes 9, which ends the loop. An empty path gives one empty
// part. The parts are views into path, which must outlive them.
std::vector<std::string_view> split(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The single entity named `name` among `candidates`; an error when none or several are.
Entity* pick(const std::vector<Entity*>& candidates, std::string_view name, std::string_view path, std::string& error) {
    Entity* found = nullptr;
    for (Entity* c : candidates) {
        if (c->name() != name) continue;
        // A second match is an error, not a tie to break, so the scan goes on to the end after the
        // first.
        if (found) {
            error = "entity path '" + std::string(path) + "' is ambiguous: several entities are named '" +
                    std::string(name) + "' (give one an \"id\")";
            return nullptr;
        }
        found = c;
    }
    if (!found) error = "no entity at path '" + std::string(path) + "'";
    return found;
}
}  // namespace

// With no outer context, a template that cannot be found raises a plain ContentError. The root is
// not entered in built_, so discard leaves it alone.
Entity* EntityBuilder::buildTemplate(std::string_view name, Entity* parent, int scene) {
    scene_ = scene;
    return buildTemplateRoot(name, parent, nullptr);
}

std::vector<Entity*> EntityBuilder::buildScene(const Json& doc, const std::string& file) {
    ReadContext ctx(file, &resources_);
    if (!doc.is_object()) ctx.fail("expected a scene object {\"entities\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "entities") {
            ReadContext::At at(ctx, it.key());
            ctx.fail("a scene has no key '" + it.key() + "'");
        }
    // A scene without "entities" is valid and yields no roots.
    Scope scope;
    if (doc.contains("entities")) {
        ReadContext::At at(ctx, "entities");
        const Json& list = doc["entities"];
        if (!list.is_array()) ctx.fail("expected an array of entities");
        for (std::size_t i = 0; i < list.size(); ++i) {
            ReadContext::At item(ctx, i);
            Entity* e = buildNode(list[i], nullptr, scope, ctx);
            // Reached only when the whole subtree was built; a node that fails has already
            // destroyed its own entities, so discard never meets them.
            built_.push_back(e);
            scope.roots.push_back(e);
        }
    }
    // Binding waits until all roots exist, so an entity can refer to one that comes later in the
    // file.
    resolve(scope, ctx);
    return scope.roots;
}

void EntityBuilder::discard() {
    for (auto it = built_.rbegin(); it != built_.rend(); ++it) world_.destroyNow(**it);
    built_.clear();
}

Entity* EntityBuilder::buildTemplateRoot(std::string_view name, Entity* parent, ReadContext* outer) {
    // Problems finding the template belong to the file that names it, when there is one.
    auto fail = [outer](const std::string& what) {
        if (outer) outer->fail(what);
        throw ContentError(what);
    };
    // The stack holds the templates still being built. If A contains B and B contains A, it reads
    // A, B when A is asked for again, and the build stops here instead of recursing without end.
    if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end())
        fail("template '" + std::string(name) + "' instances itself");
    const Json* doc = nullptr;
    try {
        doc = &resources_.templateJson(name, templateFile_);
    } catch (const ContentError& e) {
        fail(e.what());
    }
    templateStack_.push_back(name);
    // Pops the name on every way out, exceptions included; a name left behind would make a later
    // build of the same template look like a cycle.
    struct Unstack {
        std::vector<std::string_view>& stack;
        ~Unstack() { stack.pop_back(); }
    } unstack{templateStack_};
    // The file name moves into the context before any node is built, because nested templates
    // write their own into templateFile_.
    ReadContext ctx(std::move(templateFile_), &resources_);
    Scope scope;
    Entity* root = buildNode(*doc, parent, scope, ctx);
    scope.root = root;
    // buildNode cleans up after itself, but once it has returned, the finished tree has to be
    // removed here if a reference cannot be bound.
    try {
        resolve(scope, ctx);
    } catch (...) {
        world_.destroyNow(*root);
        throw;
    }
    // Without a "name" of its own the root is called after the template. An instance that gives a
    // name replaces this one later, in applyPlacement.
    if (!doc->contains("name")) root->setName(std::string(name));
    templateFile_ = std::move(ctx).takeFile();
    return root;
}

Entity* EntityBuilder::buildNode(const Json& node, Entity* parent, Scope& scope, ReadContext& ctx) {
    if (!node.is_object()) ctx.fail("expected an entity object, got " + jsonKindName(node));
    if (node.contains("template")) return buildInstance(node, parent, scope, ctx);
    checkKeys(node, {"components", "children"}, ctx, "an entity");
    Entity* e = world_.newEntity("Entity", parent, true, scene_);
    try {
        applyPlacement(*e, node, ctx);
        if (node.contains("components")) addComponents(*e, node["components"], ctx);
        if (node.contains("children")) addChildren(*e, node["children"], scope, ctx);
        // The id goes into the scope of the file that holds the node, so two copies of one
        // template do not clash over the ids inside it.
        registerId(scope, node, *e, ctx);
    } catch (...) {
        world_.destroyNow(*e);
        throw;
    }
    return e;
}

Entity* EntityBuilder::buildInstance(const Json& node, Entity* parent, Scope& scope, ReadContext& ctx) {
    checkKeys(node, {"template", "part", "overrides", "components", "children"}, ctx, "a template instance");
    const auto name = read<std::string>(node["template"], ctx, "template");
    Entity* root = nullptr;
    {
        // The block ends the "template" position before the other keys are read, so their errors
        // do not point below it.
        ReadContext::At at(ctx, "template");
        root = buildTemplateRoot(name, parent, &ctx);
    }
    try {
        // This order matters. The part is taken first because the remaining keys apply to it.
        // Overrides come after the placement, so one aimed at the root can replace the instance's
        // own values, and before the added components and children, so their paths and indexes see
        // only what the template built.
        if (node.contains("part")) root = &takePart(*root, node["part"], ctx);
        applyPlacement(*root, node, ctx);
        if (node.contains("overrides")) applyOverrides(*root, node["overrides"], ctx);
        if (node.contains("components")) addComponents(*root, node["components"], ctx);
        if (node.contains("children")) addChildren(*root, node["children"], scope, ctx);
        registerId(scope, node, *root, ctx);
    } catch (...) {
        world_.destroyNow(*root);
        throw;
    }
    return root;
}

void EntityBuilder::applyPlacement(Entity& e, const Json& node, ReadContext& ctx) {
    if (node.contains("name")) e.setName(read<std::string>(node["name"], ctx, "name"));
    if (node.contains("tag")) e.setTag(Name(read<std::string>(node["tag"], ctx, "tag")));
    if (node.contains("layer")) {
        const auto layerName = read<std::string>(node["layer"], ctx, "layer");
        auto layer = Layers::findOrAdd(layerName);
        if (!layer) {
            ReadContext::At at(ctx, "layer");
            ctx.fail("no room for another layer '" + layerName + "'");
        }
        e.setLayer(*layer);
    }
    // activeSelf_ is written directly, as is enabled_ in addComponents; the entity is still
    // dormant and takes effect when the world awakens it.
    if (node.contains("active")) e.activeSelf_ = read<bool>(node["active"], ctx, "active");
    if (node.contains("position")) e.transform().setLocalPosition(read<Vec3>(node["position"], ctx, "position"));
    if (node.contains("rotation")) e.transform().setLocalRotation(read<Quat>(node["rotation"], ctx, "rotation"));
    if (node.contains("scale")) {
        const Json& s = node["scale"];
        // A single number scales evenly: 2 becomes {2, 2, 2}.
        if (s.is_number()) {
            const auto k = read<float>(s, ctx, "scale");
            e.transform().setLocalScale({k, k, k});
        } else {
            e.transform().setLocalScale(read<Vec3>(s, ctx, "scale"));
        }
    }
}

void EntityBuilder::addComponents(Entity& e, const Json& list, ReadContext& ctx) {
    ReadContext::At at(ctx, "components");
    if (!list.is_array()) ctx.fail("expected an array of components");
    // An instance's root may already hold the template's components, so the new ones are counted
    // on top of them.
    e.components_.reserve(e.components_.size() + list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::At item(ctx, i);
        const Json& c = list[i];
        if (!c.is_object()) ctx.fail("expected a component {\"type\": ..., \"fields\": {...}}");
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
                ReadContext::At k(ctx, it.key());
                ctx.fail("a component has no key '" + it.key() + "'");
            }
        if (!c.contains("type")) ctx.fail("a component needs a \"type\"");
        const auto typeName = read<std::string>(c["type"], ctx, "type");
        const TypeInfo* type = TypeRegistry::component(typeName);
        if (!type) {
            ReadContext::At k(ctx, "type");
            ctx.fail("unknown component type '" + typeName + "'");
        }
        Component* component = world_.attach(e, *type);
        if (c.contains("enabled")) component->enabled_ = read<bool>(c["enabled"], ctx, "enabled");
        if (c.contains("fields")) {
            ReadContext::At k(ctx, "fields");
            readFields(*type, static_cast<Component*>(component), c["fields"], ctx);
        }
    }
}

void EntityBuilder::addChildren(Entity& e, const Json& list, Scope& scope, ReadContext& ctx) {
    ReadContext::At at(ctx, "children");
    if (!list.is_array()) ctx.fail("expected an array of entities");
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::At item(ctx, i);
        // The result can be dropped, since the child is attached to its parent when it is created.
        buildNode(list[i], &e, scope, ctx);
    }
}

void EntityBuilder::applyOverrides(Entity& root, const Json& list, ReadContext& ctx) {
    ReadContext::At at(ctx, "overrides");
    if (!list.is_array()) ctx.fail("expected an array of overrides");
    // A field set twice would leave a reference bound to a value that was replaced.
    std::set<std::string> touched;
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::At item(ctx, i);
        const Json& o = list[i];
        if (!o.is_object()) ctx.fail("expected an override object");
        checkKeys(o, {"path", "component", "index", "fields", "template"}, ctx, "an override");
        // "id" is a placement key and has passed checkKeys, so it needs its own refusal.
        if (o.contains("id")) {
            ReadContext::At k(ctx, "id");
            ctx.fail("an override cannot give an id");
        }
        Entity* target = &root;
        const auto path = o.contains("path") ? read<std::string>(o["path"], ctx, "path") : std::string();
        if (!path.empty() && path != ".") {
            // This scope has a root but no ids, so a path starts among the root's children and the
            // "#id" form finds nothing.
            Scope inner;
            inner.root = &root;
            std::string error;
            target = lookup(inner, path, error);
            if (!target) {
                ReadContext::At k(ctx, "path");
                ctx.fail(error);
            }
        }
        if (o.contains("template")) {
            if (target == &root) {
                ReadContext::At k(ctx, "template");
                ctx.fail("only a child can be replaced by a template, not the root");
            }
            // The rest of the override applies to the copy, so a "position" given here wins over
            // the one carried across. Later overrides still find the copy by the same path, as it
            // takes the old name.
            target = &replaceWithTemplate(*target, o["template"], ctx);
        }
        applyPlacement(*target, o, ctx);
        if (o.contains("fields") && !o.contains("component")) ctx.fail("\"fields\" need a \"component\"");
        if (!o.contains("component")) continue;
        const auto typeName = read<std::string>(o["component"], ctx, "component");
        const int index = o.contains("index") ? read<int>(o["index"], ctx, "index") : 0;
        const TypeInfo* type = TypeRegistry::component(typeName);
        Component* component = nullptr;
        int seen = 0;
        // The index counts only components of exactly this type, because seen grows only when the
        // type matches. With components A, B, A, type A and index 1 select the third.
        for (const auto& c : target->components())
            if (type && &c->typeInfo() == type && seen++ == index) component = c.get();
        if (!component) {
            ReadContext::At k(ctx, "component");
            ctx.fail("'" + target->name() + "' has no component " + typeName + " number " + std::to_string(index));
        }
        if (!o.contains("fields")) continue;
        ReadContext::At k(ctx, "fields");
        const Json& fields = o["fields"];
        if (fields.is_object())
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                const std::string key = path + "|" + typeName + "|" + std::to_string(index) + "|" + it.key();
                if (!touched.insert(key).second) {
                    ReadContext::At f(ctx, it.key());
                    ctx.fail("this field is already set by an earlier override");
                }
            }
        // References read here belong to the context of the file that holds the instance, so they
        // name that file's entities, not the template's.
        readFields(*type, component, fields, ctx);
    }
}

Entity& EntityBuilder::takePart(Entity& root, const Json& path, ReadContext& ctx) {
    ReadContext::At at(ctx, "part");
    const auto where = read<std::string>(path, ctx, "part");
    if (where.empty() || where == ".") ctx.fail("a part names a child of the template, not its root");
    Scope inner;
    inner.root = &root;
    std::string error;
    Entity* part = lookup(inner, where, error);
    if (!part) ctx.fail(error);
    // The part takes the root's place (its slot among the parent's children or the roots, its scene);
    // the rest of the copy goes before any hook of it has run.
    std::erase(part->parent_->children_, part);
    part->parent_ = root.parent_;
    part->scene_ = root.scene_;
    // An entity without a parent has its slot in the world's root list. Replacing in place keeps
    // the order of the siblings.
    std::vector<Entity*>& siblings = root.parent_ ? root.parent_->children_ : world_.roots_;
    std::replace(siblings.begin(), siblings.end(), &root, part);
    world_.destroyNow(root);
    return *part;
}

Entity& EntityBuilder::replaceWithTemplate(Entity& old, const Json& name, ReadContext& ctx) {
    const auto templateName = read<std::string>(name, ctx, "template");
    Entity* copy = nullptr;
    {
        ReadContext::At at(ctx, "template");
        // The old entity stays until the copy is complete, since its parent, name, position and
        // rotation are still needed.
        copy = buildTemplateRoot(templateName, old.parent(), &ctx);
    }
    // The copy sits where the old one sat and turns as it turned, under the name the rest of the file uses;
    // its scale is its own build.
    copy->setName(old.name());
    copy->transform().setLocalPosition(old.transform().localPosition());
    copy->transform().setLocalRotation(old.transform().localRotation());
    world_.destroyNow(old);
    return *copy;
}

void EntityBuilder::registerId(Scope& scope, const Json& node, Entity& e, ReadContext& ctx) {
    if (!node.contains("id")) return;
    const auto id = read<std::string>(node["id"], ctx, "id");
    // emplace keeps the first entry when the id is taken, which is how a duplicate shows.
    if (!scope.ids.emplace(id, &e).second) {
        ReadContext::At at(ctx, "id");
        ctx.fail("two entities of this file have the id '" + id + "'");
    }
}

// An empty error from bind means success. The reading position is long gone by now, so the message
// uses the pointer stored with the reference.
void EntityBuilder::resolve(Scope& scope, ReadContext& ctx) {
    for (auto& d : ctx.takeDeferred()) {
        std::string error;
        Entity* target = lookup(scope, d.path, error);
        if (target) error = d.bind(*target);
        if (!error.empty()) throw ContentError(ctx.file() + ": " + d.pointer + ": " + error);
    }
}

// Returns null and sets error on failure. Everything after "#" is the id, slashes included. Other
// paths go down one level per part, starting below the root in a template and at the roots in a
// scene.
Entity* EntityBuilder::lookup(const Scope& scope, std::string_view path, std::string& error) const {
    if (!path.empty() && path[0] == '#') {
        auto it = scope.ids.find(std::string(path.substr(1)));
        if (it == scope.ids.end()) error = "no entity has the id '" + std::string(path.substr(1)) + "'";
        return it == scope.ids.end() ? nullptr : it->second;
    }
    if (path == ".") {
        if (!scope.root) error = "'.' names a template's root; a scene has none";
        return scope.root;
    }
    Entity* at = nullptr;
    for (std::string_view part : split(path)) {
        const std::vector<Entity*>& candidates = at ? at->children() : (scope.root ? scope.root->children() : scope.roots);
        at = pick(candidates, part, path, error);
        if (!at) return nullptr;
    }
    return at;
}

}  // namespace engine
