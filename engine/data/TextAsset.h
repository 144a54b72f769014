#pragma once
// A text of the content, read whole: text/**/NAME.txt under the content folder, named by NAME. Content
// refers to one by its name (or null for none); the text is read once and kept by the resource store.
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Codec.h"

namespace engine {

class Resources;

struct TextAsset {
    std::string name;
    std::string text;
};

using TextAssetRef = std::shared_ptr<const TextAsset>;

// The text of that name; nullptr, with a log line naming the file, when there is none or it cannot be read.
TextAssetRef loadText(Resources& resources, std::string_view name);
// A text made in code (tests, tools), found by its name from then on.
void addText(Resources& resources, std::string name, std::string text);

// In content: the text's name, or null for none. An unknown name is a content error.
template <>
struct Codec<TextAssetRef> {
    static void read(TextAssetRef& out, const Json& j, ReadContext& ctx);
};

}  // namespace engine
