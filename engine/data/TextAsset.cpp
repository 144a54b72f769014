/*
 * Finds a text by file name under the content folder, reads it whole and keeps it in the resource
 * store's object cache. loadText logs a failure and returns nullptr, while the codec reports it as
 * a content error at the JSON path being read. Both look in the cache first, where addText also
 * puts its texts.
 */
#include "engine/data/TextAsset.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {

std::optional<std::filesystem::path> textFile(const Resources& resources, std::string_view name) {
    // A store made without a folder has an empty path; going on would search "text" under the
    // working directory.
    if (resources.contentDir().empty()) return std::nullopt;
    const std::filesystem::path folder = resources.contentDir() / "text";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    const std::string fileName = std::string(name) + ".txt";
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().filename() == fileName) return it->path();
    return std::nullopt;
}

}  // namespace

TextAssetRef loadText(Resources& resources, std::string_view name) {
    if (resources.isCached<TextAsset>(name)) return resources.cached<TextAsset>(name);
    const auto file = textFile(resources, name);
    if (!file) {
        log::error("no text named " + text::quote(name));
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream content;
    // Streaming an empty file sets the fail bit on `content`, not on `in`. The test below looks at
    // `in`, so an empty file gives an empty text rather than an error.
    if (in) content << in.rdbuf();
    if (!in || in.bad()) {
        // Kept as none, so an unreadable file is reported once however often it is named.
        log::error(file->string() + ": cannot be read");
        resources.cache<TextAsset>(name, nullptr);
        return nullptr;
    }
    auto asset = std::make_shared<const TextAsset>(TextAsset{std::string(name), content.str()});
    resources.cache<TextAsset>(name, asset);
    return asset;
}

void addText(Resources& resources, std::string name, std::string text) {
    auto asset = std::make_shared<const TextAsset>(TextAsset{name, std::move(text)});
    resources.cache<TextAsset>(name, std::move(asset));
}

void Codec<TextAssetRef>::read(TextAssetRef& out, const Json& j, ReadContext& ctx) {
    out.reset();
    if (j.is_null()) return;
    std::string name;
    Codec<std::string>::read(name, j, ctx);
    Resources* resources = ctx.resources();
    if (!resources) ctx.fail("a text needs the resource store");
    // Checked before loadText so that an unknown name fails with its JSON path and without an
    // extra log line. A file that was unreadable earlier is cached as null: it passes here and
    // fails below.
    if (!resources->isCached<TextAsset>(name) && !textFile(*resources, name)) ctx.fail("no text named " + text::quote(name));
    out = loadText(*resources, name);
    if (!out) ctx.fail("text " + text::quote(name) + " cannot be read");
}

}  // namespace engine
