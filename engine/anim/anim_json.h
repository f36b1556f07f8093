// Reading animation content files: a read context for JSON without object
// references, file loading with messages naming the file, and asset names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/field_codec.h"

namespace sl {

/// A read context for asset files: no scene objects to refer to, only paths
/// for messages.
class AssetReadContext final : public ReadContext {
public:
    Object* resolveObject(std::string_view) override { return nullptr; }
};

/// The file of asset `name` under `folder` of the store's root with `suffix`
/// (e.g. "animations", "walk", ".clip.json"). False with a message when the
/// name could leave the folder (absolute, "..", backslashes) or is empty.
[[nodiscard]] bool assetFile(const std::filesystem::path& root, std::string_view folder,
                             std::string_view name, std::string_view suffix,
                             std::filesystem::path& out, std::string& error);

/// Reads and parses a JSON file. False with "<file>: <reason>" on failure.
[[nodiscard]] bool readJsonFile(const std::filesystem::path& file, Json& out, std::string& error);

/// Rejects keys of object `j` that are not in `allowed` (typos in content).
void requireKnownKeys(const Json& j, ReadContext& ctx,
                      std::initializer_list<std::string_view> allowed);

/// A required number member; fails when absent or not a number.
float requireNumber(const Json& j, std::string_view key, ReadContext& ctx);
/// An optional number member with a fallback.
float optionalNumber(const Json& j, std::string_view key, float fallback, ReadContext& ctx);
bool optionalBool(const Json& j, std::string_view key, bool fallback, ReadContext& ctx);
/// A required non-empty string member.
std::string requireString(const Json& j, std::string_view key, ReadContext& ctx);

/// Calls `readItem(item)` for each element of the optional list member `key`
/// of `j`, with the element's index on the path. Fails with "expected a list
/// of <what>" when the member is not a list; does nothing when it is absent.
template <class F>
void forEachListItem(const Json& j, std::string_view key, std::string_view what, ReadContext& ctx,
                     F&& readItem) {
    auto it = j.find(key);
    if (it == j.end())
        return;
    ctx.push(key);
    if (!it->is_array())
        ctx.fail("expected a list of " + std::string(what));
    for (size_t i = 0; i < it->size(); ++i) {
        ctx.push(i);
        readItem((*it)[i]);
        ctx.pop();
    }
    ctx.pop();
}

/// "<where>: <json path>: <reason>" for a content error.
std::string describeContentError(std::string_view where, const ContentError& e);

}  // namespace sl
