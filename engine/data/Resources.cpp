/*
 * Turns a content folder into name tables and serves parsed JSON from them. The constructor
 * records file paths and reads just the build list at once; the JSON getters and readAsset go
 * through parsed(), which reads an entry on first demand and keeps the result there. The add
 * functions put text into the same tables. A failed lookup or bad asset throws ContentError, which
 * asset() in the header turns into a log line and nullptr.
 */
#include "engine/data/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Text.h"
#include "engine/data/Codec.h"
#include "engine/data/ContentJson.h"

namespace engine {

namespace fs = std::filesystem;

Resources::Resources(fs::path contentDir) : contentDir_(std::move(contentDir)) {
    index(templates_, contentDir_ / "templates", true);
    index(scenes_, contentDir_ / "scenes", false);
    index(assets_, contentDir_ / "assets", true);
    index(controllers_, contentDir_ / "animation", true);
    index(sounds_, contentDir_ / "sounds", true, ".wav");

    const fs::path build = contentDir_ / "build.json";
    if (!fs::exists(build)) {
        log::error(build.string() + ": missing; no scene has a build index");
        return;
    }
    try {
        // A table of one entry lets parsed() read the build list like any named content. doc
        // refers into that table, so the table must outlive the reading below.
        Entry entry{build.string(), std::nullopt, std::nullopt};
        Table one;
        one.emplace("build", std::move(entry));
        std::string file;
        const Json& doc = parsed(one, "build", file, "build list");
        ReadContext ctx(file, this);
        if (!doc.is_object() || !doc.contains("scenes")) ctx.fail("expected {\"scenes\": [...]}");
        ReadContext::At at(ctx, "scenes");
        Codec<std::vector<std::string>>::read(buildList_, doc["scenes"], ctx);
    } catch (const ContentError& e) {
        log::error(e.what());
    }
}

// Files are named by stem alone, so a/door.json and b/door.json collide as "door" and path order
// keeps the first. The extension is compared with its dot. A missing folder leaves the table as it
// was.
void Resources::index(Table& table, const fs::path& folder, bool recursive, std::string_view extension) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    auto add = [&](const fs::directory_entry& f) {
        if (!f.is_regular_file() || f.path().extension() != extension) return;
        const std::string name = f.path().stem().string();
        if (auto it = table.find(name); it != table.end()) {
            log::error("two content files are named '" + name + "': " + it->second.file + " and " +
                       f.path().string() + "; using the first");
            return;
        }
        table.emplace(name, Entry{f.path().string(), std::nullopt, std::nullopt});
    };
    // Sorted, so which duplicate wins never depends on the file system's order.
    std::vector<fs::directory_entry> files;
    if (recursive)
        for (const auto& f : fs::recursive_directory_iterator(folder, ec)) files.push_back(f);
    else
        for (const auto& f : fs::directory_iterator(folder, ec)) files.push_back(f);
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
    for (const auto& f : files) add(f);
}

std::vector<std::string> Resources::templateNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : templates_) names.push_back(name);
    return names;
}

// Text given in code comes before the file, because `file` is then only a label. If parsing
// throws, e.parsed stays empty and the next call tries again. The returned reference points into
// the map entry, so it survives added names but not a replacement of this one.
const Json& Resources::parsed(Table& table, std::string_view name, std::string& file, const char* kind) {
    auto it = table.find(name);
    if (it == table.end()) throw ContentError(std::string("no ") + kind + " named " + text::quote(name));
    Entry& e = it->second;
    file = e.file;
    if (e.parsed) return *e.parsed;
    std::string text;
    if (e.text) {
        text = *e.text;
    } else {
        std::ifstream in(e.file, std::ios::binary);
        if (!in) throw ContentError(e.file + ": cannot be read");
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    e.parsed = parseContentJson(text, e.file);
    return *e.parsed;
}

const Json& Resources::templateJson(std::string_view name, std::string& file) {
    return parsed(templates_, name, file, "template");
}

const Json& Resources::sceneJson(std::string_view name, std::string& file) {
    return parsed(scenes_, name, file, "scene");
}

const Json& Resources::controllerJson(std::string_view name, std::string& file) {
    return parsed(controllers_, name, file, "animation controller");
}

void Resources::readAsset(std::string_view name, const RecordInfo& info, void* object) {
    std::string file;
    const Json& doc = parsed(assets_, name, file, "asset");
    ReadContext ctx(file, this);
    if (!doc.is_object()) ctx.fail("expected {\"type\": ..., \"fields\": {...}}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "type" && it.key() != "fields") {
            ReadContext::At at(ctx, it.key());
            ctx.fail("an asset has only \"type\" and \"fields\"");
        }
    {
        ReadContext::At at(ctx, "type");
        // doc is const, and the JSON library's const operator[] requires the key to exist, so
        // contains() must be tested first.
        if (!doc.contains("type") || !doc["type"].is_string() || doc["type"].get<std::string>() != info.name)
            ctx.fail("expected the type \"" + info.name + "\"");
    }
    if (doc.contains("fields")) {
        ReadContext::At at(ctx, "fields");
        readFields(info, object, doc["fields"], ctx);
    }
    // Loading an asset builds no entities, so a reference deferred by one of its fields could
    // never be bound.
    if (!ctx.takeDeferred().empty()) ctx.fail("an asset cannot refer to entities");
}

void Resources::addTemplate(std::string name, std::string jsonText) {
    // The fresh entry has no parsed value, so the new text is parsed on next use. References from
    // templateJson to the replaced content end here.
    templates_[name] = Entry{"<template " + name + ">", std::move(jsonText), std::nullopt};
}

void Resources::addScene(std::string name, std::string jsonText) {
    scenes_[name] = Entry{"<scene " + name + ">", std::move(jsonText), std::nullopt};
}

void Resources::addController(std::string name, std::string jsonText) {
    controllers_[name] = Entry{"<controller " + name + ">", std::move(jsonText), std::nullopt};
}

const std::string* Resources::soundFile(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second.file;
}

void Resources::addAsset(std::string name, std::string jsonText) {
    assets_[name] = Entry{"<asset " + name + ">", std::move(jsonText), std::nullopt};
    // Without this, asset() would keep returning the object read from the old text. The cache owns
    // that object, so pointers asset() gave out earlier end here too.
    assetCache_.erase(name);
}

}  // namespace engine
