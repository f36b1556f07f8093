// Scene and template files: each built by a FileBuilder (file_builder.h); the
// loader keeps the scene files' parses and the templates, and checks a scene's
// deferred parts once per text.
#include "engine/assets/content_loader.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/assets/file_builder.h"
#include "engine/core/json_text.h"

namespace sl {

/// The parse of a scene file, with the text it was parsed from.
struct ParsedScene {
    std::string text;
    std::shared_ptr<const Json> doc;
    /// Every deferred part of this text was built once and found sound.
    bool partsChecked = false;
};

/// The parse of each scene file read so far. A scene is read again at every
/// level change, and parsing it was the largest part of the load; the text is
/// still read and compared each time, so an edited file is parsed afresh.
struct ParsedScenes {
    std::map<std::string, ParsedScene, std::less<>> byFile;
};

namespace {

// Throws with the display name already set as the file, so callers that fill in a missing file
// name leave this error as it is.
Json parseFile(const std::filesystem::path& path, const std::string& display) {
    Json doc;
    std::string reason;
    if (!loadJsonFile(path, doc, reason))
        throw ContentError("/", reason, display);
    return doc;
}

}  // namespace

ContentLoader::ContentLoader(Project project)
    : project_(std::make_shared<const Project>(std::move(project))),
      parsed_(std::make_shared<ParsedScenes>()) {}

bool ContentLoader::buildScene(int index, World& world, std::vector<std::unique_ptr<Object>>& roots,
                               std::string& error) {
    if (index < 0 || index >= sceneCount()) {
        error = "No scene with build index " + std::to_string(index);
        return false;
    }
    return buildSceneFile(project_->scenes[static_cast<size_t>(index)], world, roots, error);
}

bool ContentLoader::buildSceneFile(const std::string& file, World& world,
                                   std::vector<std::unique_ptr<Object>>& roots,
                                   std::string& error) {
    ContentLoadState state;
    try {
        ParsedScene& parse = parsedScene(file);
        FileBuilder b(*this, world, file, state, parse.doc);
        try {
            roots = b.buildScene(*parse.doc);
        } catch (ContentError& e) {
            if (e.file.empty())
                e.file = file;
            throw;
        }
        if (!parse.partsChecked) {
            // Once per text: a fault in a part is the file's, found at its load.
            for (const auto& [parent, part] : b.parts()) {
                std::vector<std::unique_ptr<Object>> trial;
                if (!part->build(*parent, roots, trial, error)) {
                    roots.clear();
                    return false;
                }
            }
            parse.partsChecked = true;
        }
        return true;
    } catch (const ContentError& e) {
        roots.clear();
        error = e.message();
        return false;
    }
}

namespace {

/// True when the plain file at `path` holds exactly `text`. Compared a block
/// at a time, so an unchanged file costs no copy of its text.
bool fileHolds(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) ||
        std::filesystem::file_size(path, ec) != text.size() || ec)
        return false;
    // Unbuffered: the blocks go straight into `buffer`, with no allocation.
    std::ifstream in;
    in.rdbuf()->pubsetbuf(nullptr, 0);
    in.open(path, std::ios::binary);
    char buffer[1 << 14];
    size_t at = 0;
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto n = static_cast<size_t>(in.gcount());
        if (n > text.size() - at || text.compare(at, n, buffer, n) != 0)
            return false;
        at += n;
    }
    return !in.bad() && at == text.size();
}

}  // namespace

ParsedScene& ContentLoader::parsedScene(const std::string& file) {
    const std::filesystem::path path = project_->assetsRoot / file;
    auto& entry = parsed_->byFile[file];
    if (entry.doc && fileHolds(path, entry.text))
        return entry;
    std::string text;
    std::string reason;
    // The old parse is for other text (or none): it goes whatever happens next.
    entry = {};
    if (!readJsonFileText(path, text, reason))
        throw ContentError("/", reason, file);
    auto doc = std::make_shared<Json>();
    if (!parseJsonText(text, *doc, reason))
        throw ContentError("/", "invalid JSON: " + reason, file);
    entry = {std::move(text), std::move(doc)};
    return entry;
}

Object* ContentLoader::loadTemplate(World& world, const std::string& file, std::string& error) {
    ContentLoadState state;
    try {
        return templateFor(world, file, state).root;
    } catch (const ContentError& e) {
        // A fault in the requested name has no file to report, because no file refers to it here,
        // so the bare reason is used.
        error = e.file.empty() ? e.what() : e.message();
        return nullptr;
    }
}

const TemplateAsset& ContentLoader::templateFor(World& world, const std::string& file,
                                                ContentLoadState& state) {
    std::string ignored;
    if (auto cached = world.assets().get<TemplateAsset>(file, &ignored))
        return *cached;
    // Faults of the name itself go out without a file: the file that names
    // the template reports them at the reference (see FileBuilder::templateAt).
    if (!AssetStore::isSafeName(file))
        throw ContentError("", file + ": template names must be paths inside the assets folder");
    auto& chain = state.chain;
    if (std::find(chain.begin(), chain.end(), file) != chain.end())
        throw ContentError("", file + ": template includes itself");
    const std::filesystem::path path = project_->assetsRoot / file;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        throw ContentError("", file + ": no such template file");
    chain.push_back(file);
    Json doc = parseFile(path, file);
    // The template's own objects count against the load too: every object it
    // makes, kept or copied, comes out of the same budget.
    FileBuilder b(*this, world, file, state);
    std::unique_ptr<Object> root;
    try {
        root = b.buildTemplate(doc);
    } catch (ContentError& e) {
        if (e.file.empty())
            e.file = file;
        throw;
    }
    chain.pop_back();
    Object& kept = world.keepTemplate(std::move(root));
    auto asset = std::make_shared<TemplateAsset>(TemplateAsset{&kept, b.objectsMade(), b.height()});
    world.assets().add(file, asset);
    return *asset;
}

}  // namespace sl
