// Helpers shared by the animation asset loaders.
#include "engine/anim/anim_json.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/asset_store.h"
#include "engine/core/json_text.h"

namespace sl {

// Turns asset names into file paths, loads JSON from them and reads checked fields out of it. Path
// and file errors come back as false plus a message, while field errors go through
// ReadContext::fail, which must not return: the readers dereference the looked-up value right
// after it. Readers push a key before checking its value and pop it on success, so a failure is
// reported at that key's path.
bool assetFile(const std::filesystem::path& root, std::string_view folder, std::string_view name,
               std::string_view suffix, std::filesystem::path& out, std::string& error) {
    if (!AssetStore::isSafeName(name)) {
        error =
            "bad asset name '" + std::string(name) + "': it must be a relative path of plain parts";
        return false;
    }
    out = root / std::string(folder) / (std::string(name) + std::string(suffix));
    return true;
}

bool readJsonFile(const std::filesystem::path& file, Json& out, std::string& error) {
    std::string reason;
    if (!loadJsonFile(file, out, reason)) {
        error = file.string() + ": " + reason;
        return false;
    }
    return true;
}

void requireKnownKeys(const Json& j, ReadContext& ctx,
                      std::initializer_list<std::string_view> allowed) {
    if (!j.is_object())
        ctx.fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The key is pushed only when it is unknown and never popped, since fail ends the read.
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            ctx.push(it.key());
            ctx.fail("unknown key '" + it.key() + "'");
        }
    }
}

namespace {
float readFinite(const Json& v, std::string_view key, ReadContext& ctx) {
    ctx.push(key);
    if (!v.is_number())
        ctx.fail("expected a number");
    double d = v.get<double>();
    // Written as a negated <= so that NaN is refused too. The test is made on the double, before
    // narrowing: 1e39 is finite there but exceeds the float maximum of about 3.4e38.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        ctx.fail("expected a finite number");
    float f = static_cast<float>(d);
    ctx.pop();
    return f;
}
}  // namespace

float requireNumber(const Json& j, std::string_view key, ReadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end())
        ctx.fail("missing '" + std::string(key) + "'");
    return readFinite(*it, key, ctx);
}

float optionalNumber(const Json& j, std::string_view key, float fallback, ReadContext& ctx) {
    auto it = j.find(key);
    // The fallback covers only an absent key; a present null or string still fails.
    return it == j.end() ? fallback : readFinite(*it, key, ctx);
}

bool optionalBool(const Json& j, std::string_view key, bool fallback, ReadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end())
        return fallback;
    ctx.push(key);
    if (!it->is_boolean())
        ctx.fail("expected true or false");
    ctx.pop();
    return it->get<bool>();
}

std::string requireString(const Json& j, std::string_view key, ReadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end())
        ctx.fail("missing '" + std::string(key) + "'");
    // Pushed after the lookup, so a missing key is reported at the enclosing object's path.
    ctx.push(key);
    if (!it->is_string() || it->get<std::string>().empty())
        ctx.fail("expected a non-empty string");
    ctx.pop();
    return it->get<std::string>();
}

std::string describeContentError(std::string_view where, const ContentError& e) {
    // An empty path means the document's root, shown as "/".
    return std::string(where) + ": " + (e.path.empty() ? "/" : e.path) + ": " + e.what();
}

}  // namespace sl
