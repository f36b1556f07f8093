// The project file (assets/project.json): the build list of scenes, the named
// physics layers and the tags content may use.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

struct Project {
    std::filesystem::path assetsRoot;
    /// Scene files by build index, relative to assetsRoot.
    std::vector<std::string> scenes;
    std::map<std::string, int, std::less<>> layers;
    /// Empty: any tag is accepted.
    std::set<std::string, std::less<>> tags;

    int layer(std::string_view name) const;
    bool knowsTag(std::string_view tag) const;

    /// Reads assetsRoot/project.json; on failure returns nullopt with a message
    /// naming the file, the JSON path and the reason.
    [[nodiscard]] static std::optional<Project> load(const std::filesystem::path& assetsRoot,
                                                     std::string& error);
};

}  // namespace sl
