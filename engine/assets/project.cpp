// Project file parsing.
#include "engine/assets/project.h"

#include "engine/core/asset_store.h"
#include "engine/core/json_text.h"

namespace sl {

// Gives -1 for an unknown name, which cannot clash with a loaded layer because load accepts only
// 0..31. Callers must test for it before using the result as a layer number.
int Project::layer(std::string_view name) const {
    auto it = layers.find(name);
    return it == layers.end() ? -1 : it->second;
}

// An empty tag set switches the check off. Once one tag is listed, a tag must match an entry
// exactly, except "Untagged", which passes without being listed.
bool Project::knowsTag(std::string_view tag) const {
    return tags.empty() || tag == "Untagged" || tags.count(tag) > 0;
}

std::optional<Project> Project::load(const std::filesystem::path& root, std::string& error) {
    auto file = root / "project.json";
    auto fail = [&](const std::string& path, const std::string& why) {
        error = file.string() + ": " + path + ": " + why;
        return std::nullopt;
    };
    // With an error_code, a path that cannot be queried counts as "not a folder" and is reported
    // through fail instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec))
        return fail("/", "the assets folder " + root.string() + " is not a folder");
    nlohmann::json j;
    std::string reason;
    if (!loadJsonFile(file, j, reason))
        return fail("/", reason);
    if (!j.is_object())
        return fail("/", "expected an object");
    // Filled step by step but returned only after the last check, so a caller never receives a
    // half-read project.
    Project p;
    p.assetsRoot = root;
    auto scenes = j.find("scenes");
    if (scenes == j.end() || !scenes->is_array() || scenes->empty())
        return fail("/scenes", "expected a non-empty list of scene files");
    for (size_t i = 0; i < scenes->size(); ++i) {
        if (!(*scenes)[i].is_string())
            return fail("/scenes/" + std::to_string(i), "expected a file name");
        if (!AssetStore::isSafeName((*scenes)[i].get<std::string>()))
            return fail("/scenes/" + std::to_string(i),
                        "scene files must be paths inside the assets folder");
        p.scenes.push_back((*scenes)[i].get<std::string>());
    }
    // Set before the file's own layers are read, so "Default" exists even without a "layers" key.
    // An entry named "Default" in the file replaces the 0.
    p.layers["Default"] = 0;
    if (auto layers = j.find("layers"); layers != j.end()) {
        if (!layers->is_object())
            return fail("/layers", "expected an object of name: number");
        for (auto it = layers->begin(); it != layers->end(); ++it) {
            // The range is tested on 64 bits before the value is narrowed to int, so a huge number
            // is refused and not cut down to one that looks valid. Two names may share a number.
            if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
                return fail("/layers/" + it.key(), "expected a layer number 0..31");
            p.layers[it.key()] = it->get<int>();
        }
    }
    if (auto tags = j.find("tags"); tags != j.end()) {
        if (!tags->is_array())
            return fail("/tags", "expected a list of tag names");
        for (size_t i = 0; i < tags->size(); ++i) {
            if (!(*tags)[i].is_string())
                return fail("/tags/" + std::to_string(i), "expected a tag name");
            p.tags.insert((*tags)[i].get<std::string>());
        }
    }
    // Refuses unknown top-level keys, so a misspelling such as "layer" is an error and not a
    // silently missing setting. A new project key must be added to this test too.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "scenes" && it.key() != "layers" && it.key() != "tags")
            return fail("/" + it.key(), "unknown key");
    }
    return p;
}

}  // namespace sl
