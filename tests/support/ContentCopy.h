#pragma once
// A copy of the game's content in a test's folder with one file edited, for runs of the executable that
// need a level changed in one place (e2e tests, where VEXTRAL_CONTENT_DIR names the content).
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

// The copy's folder, `folder`/content (replacing an earlier copy), with `file` rewritten by `edit`.
inline std::string contentWith(const std::filesystem::path& folder, const std::string& file,
                               const std::function<void(std::string&)>& edit) {
    const std::filesystem::path content = folder / "content";
    std::filesystem::remove_all(content);
    std::filesystem::copy(VEXTRAL_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::ifstream in(content / file);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    edit(text);
    std::ofstream(content / file, std::ios::trunc) << text;
    return content.string();
}

// The content with one more entity first in the level scene's list.
inline std::string contentWithLevelEntity(const std::filesystem::path& folder, const std::string& entity) {
    return contentWith(folder, "scenes/1.json", [&](std::string& scene) {
        const std::string list = "\"entities\": [";
        const auto at = scene.find(list);
        ASSERT_NE(at, std::string::npos) << "no entity list in scenes/1.json";
        scene.insert(at + list.size(), entity + ",");
    });
}

}  // namespace testing_support
