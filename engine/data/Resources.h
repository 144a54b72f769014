#pragma once
// The resource store: content under one folder, found by name.
//   templates/**/NAME.json   entity templates (spawned by name, instanced by other content)
//   scenes/NAME.json         scenes
//   assets/**/NAME.json      settings assets: {"type": "<record type>", "fields": {...}}
//   animation/**/NAME.json   animation controllers
//   sounds/**/NAME.wav       sound clips
//   build.json               {"scenes": [...]}: the build list, index 0 first
// Files are read when first used and kept parsed. Content may carry // and /* */ comments.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/ReadContext.h"
#include "engine/object/TypeInfo.h"

namespace engine {

class Resources {
public:
    Resources() = default;  // empty; tests add content by text
    // Indexes the folder; duplicate names are reported and the first one found is kept.
    explicit Resources(std::filesystem::path contentDir);

    const std::filesystem::path& contentDir() const { return contentDir_; }
    const std::vector<std::string>& buildList() const { return buildList_; }
    void setBuildList(std::vector<std::string> scenes) { buildList_ = std::move(scenes); }

    bool hasTemplate(std::string_view name) const { return templates_.count(name) > 0; }
    bool hasScene(std::string_view name) const { return scenes_.count(name) > 0; }
    bool hasController(std::string_view name) const { return controllers_.count(name) > 0; }
    std::vector<std::string> templateNames() const;

    // Parsed content with the file it came from; throws ContentError when missing or broken.
    const nlohmann::json& templateJson(std::string_view name, std::string& file);
    const nlohmann::json& sceneJson(std::string_view name, std::string& file);
    const nlohmann::json& controllerJson(std::string_view name, std::string& file);

    // A settings asset read into a registered record type; nullptr, with a log line naming the file and
    // the field, when it is missing or malformed.
    template <class T>
    const T* asset(std::string_view name);

    // The file of a sound clip (sounds/**/NAME.wav); nullptr when there is none. The audio layer reads it.
    const std::string* soundFile(std::string_view name) const;

    // Objects the layers above make from content (decoded clips), kept under their type and name so each
    // is made once; a null object records content that could not be used.
    template <class T>
    bool isCached(std::string_view name) const {
        return objects_.count(ObjectLookup{typeid(T), name}) > 0;
    }
    template <class T>
    std::shared_ptr<const T> cached(std::string_view name) const {
        auto it = objects_.find(ObjectLookup{typeid(T), name});
        return it == objects_.end() ? nullptr : std::static_pointer_cast<const T>(it->second);
    }
    template <class T>
    void cache(std::string_view name, std::shared_ptr<const T> object) {
        objects_.insert_or_assign(ObjectKey{typeid(T), std::string(name)}, std::move(object));
    }

    // Content given as text (tests, tools). Replaces an entry of the same name.
    void addTemplate(std::string name, std::string jsonText);
    void addScene(std::string name, std::string jsonText);
    void addAsset(std::string name, std::string jsonText);
    void addController(std::string name, std::string jsonText);

private:
    struct Entry {
        std::string file;  // path shown in messages
        std::optional<std::string> text;  // content given as text instead of a file
        std::optional<nlohmann::json> parsed;
    };
    using Table = std::map<std::string, Entry, std::less<>>;

    void index(Table& table, const std::filesystem::path& folder, bool recursive, std::string_view extension = ".json");
    const nlohmann::json& parsed(Table& table, std::string_view name, std::string& file, const char* kind);
    void readAsset(std::string_view name, const RecordInfo& info, void* object);

    std::filesystem::path contentDir_;
    std::vector<std::string> buildList_;
    Table templates_, scenes_, assets_, controllers_, sounds_;
    // Looked up by type and name as they are, so finding a kept object (every spawn of a unit asks for its
    // animation controller) builds no key.
    struct ObjectKey {
        std::type_index type;
        std::string name;
    };
    struct ObjectLookup {
        std::type_index type;
        std::string_view name;
    };
    struct ObjectOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            if (a.type != b.type) return a.type < b.type;
            return std::string_view(a.name) < std::string_view(b.name);
        }
    };
    std::map<ObjectKey, std::shared_ptr<const void>, ObjectOrder> objects_;
    struct CachedAsset {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    std::map<std::string, CachedAsset, std::less<>> assetCache_;
};

template <class T>
const T* Resources::asset(std::string_view name) {
    if (auto it = assetCache_.find(name); it != assetCache_.end()) {
        if (it->second.type == typeid(T)) return static_cast<const T*>(it->second.object.get());
        log::error("asset '" + std::string(name) + "' was loaded as another type");
        return nullptr;
    }
    const RecordInfo* info = TypeRegistry::record(typeid(T));
    if (!info) {
        log::error("asset type for '" + std::string(name) + "' is not a registered record");
        return nullptr;
    }
    auto object = std::make_shared<T>();
    try {
        readAsset(name, *info, object.get());
    } catch (const ContentError& e) {
        log::error(e.what());
        return nullptr;
    }
    assetCache_.emplace(std::string(name), CachedAsset{typeid(T), object});
    return object.get();
}

}  // namespace engine
