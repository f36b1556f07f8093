// Reading the skin catalogue asset from its JSON file.
#include "game/catalogue/skins.h"

#include "engine/core/json_text.h"

namespace sl::game {

namespace {

/// Catalogue files name no objects and no other assets.
class CatalogueContext final : public ReadContext {
public:
    // Always null, so no name in a catalogue resolves to an object.
    Object* resolveObject(std::string_view) override { return nullptr; }
};

// Builds the JSON path of one record's field, such as "/allSkins/3/type", for the checks made
// after decoding.
std::string at(std::size_t index, const char* field) {
    return "/allSkins/" + std::to_string(index) + "/" + field;
}

}  // namespace

// Decodes the whole document first, then checks each record in list order and stops at the first
// one refused. The caller gets either a complete catalogue or null with `error` set.
std::shared_ptr<Skins> parseSkins(const Json& document, const std::string& file,
                                  std::string& error) {
    auto skins = std::make_shared<Skins>();
    CatalogueContext ctx;
    try {
        if (!document.is_object())
            ctx.fail("expected an object with \"allSkins\"");
        if (!document.contains("allSkins"))
            ctx.fail("missing \"allSkins\"");
        FieldCodec<Skins>::read(*skins, document, ctx);
    } catch (const ContentError& e) {
        error = file + ": " + (e.path.empty() ? "/" : e.path) + ": " + e.what();
        return nullptr;
    }

    bool knife = false;
    for (std::size_t i = 0; i < skins->allSkins.size(); ++i) {
        const Skin& s = skins->allSkins[i];
        // Catches a type that has no enum name, such as a number outside the listed values. The
        // message prints it as an integer because there is no name to show.
        if (enumName(s.type).empty()) {
            error = file + ": " + at(i, "type") + ": unknown item type " +
                    std::to_string(static_cast<int>(s.type));
            return nullptr;
        }
        if (s.type == SkinType::special) {
            // Looks for one slash and then another after it: "a/b/c" passes, while "a/b" is
            // refused.
            std::size_t firstSlash = s.name.find('/');
            if (firstSlash == std::string::npos ||
                s.name.find('/', firstSlash + 1) == std::string::npos) {
                error = file + ": " + at(i, "name") + ": a special package is named \"hat/" +
                        "material/weapon\", got '" + s.name + "'";
                return nullptr;
            }
        }
        // Both type and name must match, so a hat called "Knife1" does not count. An empty list
        // leaves this false and is refused below.
        knife = knife || (s.type == SkinType::wap && s.name == "Knife1");
    }
    if (!knife) {
        error = file + ": /allSkins: no weapon named \"Knife1\" (the default weapon)";
        return nullptr;
    }
    return skins;
}

std::shared_ptr<Skins> loadSkins(AssetStore& store, std::string_view name, std::string& error) {
    // The name is checked before it is joined to the root, so a refused one never becomes a path.
    if (!AssetStore::isSafeName(name)) {
        error = "bad catalogue name '" + std::string(name) + "'";
        return nullptr;
    }
    const auto path = store.root() / (std::string(name) + ".json");
    const std::string file = path.string();
    Json document;
    std::string reason;
    if (!loadJsonFile(path, document, reason)) {
        error = "no catalogue '" + std::string(name) + "' (" + file + ": " + reason + ")";
        return nullptr;
    }
    return parseSkins(document, file, error);
}

}  // namespace sl::game
