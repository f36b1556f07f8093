// Scene and template files: two passes over each file. The first builds the
// objects and components; the second reads the component fields, when every
// object a reference may name exists.
#include "engine/assets/content_loader.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/component_registry.h"
#include "engine/core/json_text.h"
#include "engine/core/world.h"

namespace sl {

/// What the world's asset store keeps for a loaded template file.
struct TemplateAsset {
    Object* root = nullptr;
    size_t objects = 0;  // in the template's hierarchy
    int height = 0;      // levels of that hierarchy, the root being 1
};

/// The parse of each scene file read so far, with the text it was parsed from.
/// A scene is read again at every level change, and parsing it was the largest
/// part of the load; the text is still read and compared each time, so an
/// edited file is parsed afresh.
struct ParsedScenes {
    struct Entry {
        std::string text;
        std::shared_ptr<const Json> doc;
    };
    std::map<std::string, Entry, std::less<>> byFile;
};

/// Shared by every file one load reads (the scene and the templates it pulls in).
struct ContentLoadState {
    std::vector<std::string> chain;  // templates being built, outermost first
    size_t objects = 0;              // made so far, template copies included
};

namespace {

Json parseFile(const std::filesystem::path& path, const std::string& display) {
    Json doc;
    std::string reason;
    if (!loadJsonFile(path, doc, reason))
        throw ContentError("/", reason, display);
    return doc;
}

const std::initializer_list<std::string_view> kEntryKeys = {
    "name",     "tag",   "layer",      "active",   "static",   "position",
    "rotation", "scale", "components", "children", "template", "overrides"};

}  // namespace

/// Builds one file. Throws ContentError; the caller turns it into a message.
class FileBuilder : public ReadContext {
public:
    FileBuilder(ContentLoader& loader, World& w, std::string file, ContentLoadState& state)
        : loader_(loader), file_(std::move(file)), state_(state) {
        world = &w;
    }

    Object* resolveObject(std::string_view path) override {
        if (!path.empty() && path[0] == '@')
            return templateAt(std::string(path.substr(1))).root;
        if (templateRoot_) {
            if (path == "." || path.empty())
                return templateRoot_;
            Transform* t = templateRoot_->transform().find(path);
            return t ? &t->object() : nullptr;
        }
        auto slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (auto& r : *roots_) {
            if (r->name() != rootName)
                continue;
            if (slash == std::string_view::npos)
                return r.get();
            if (Transform* t = r->transform().find(path.substr(slash + 1)))
                return &t->object();
        }
        return nullptr;
    }

    int resolveLayer(std::string_view name) override { return loader_.project().layer(name); }

    std::vector<std::unique_ptr<Object>> buildScene(const Json& doc) {
        return guarded([&] { return buildSceneRoots(doc); });
    }

    std::unique_ptr<Object> buildTemplate(const Json& doc) {
        return guarded([&] {
            std::vector<std::unique_ptr<Object>> none;
            roots_ = &none;
            auto root = buildEntry(doc);
            templateRoot_ = root.get();
            readPendingFields();
            return root;
        });
    }

    /// Objects this file made, template copies included, and its deepest level.
    size_t objectsMade() const { return objectsMade_; }
    int height() const { return height_; }

private:
    struct Pending {
        Component* component;
        const FieldList* fields;
        const Json* json;
        std::vector<std::string> path;
        bool isOverride;  // overrides reserve only "enabled"
    };

    /// The template file `name` names here. A name that leads nowhere is this
    /// file's fault, reported at the reference; a fault inside the template is
    /// reported in the template.
    const TemplateAsset& templateAt(const std::string& name) {
        try {
            return loader_.templateFor(*world, name, state_);
        } catch (const ContentError& e) {
            if (e.file.empty())
                fail(e.what());
            throw;
        }
    }

    /// Runs a build, turning a library error on the way (a JSON value of a type
    /// a codec did not check for) into bad content at the place it happened.
    template <class F>
    auto guarded(F build) -> decltype(build()) {
        try {
            return build();
        } catch (const Json::exception& e) {
            fail(std::string("unreadable value: ") + e.what());
        }
    }

    /// Counts `n` objects more against the load's budget, `levels` deep below
    /// the current entry's parent.
    void spend(size_t n, int levels) {
        if (depth_ - 1 + levels > kMaxObjectDepth)
            fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        if (n > kMaxObjectsPerLoad - state_.objects)
            fail("more than " + std::to_string(kMaxObjectsPerLoad) + " objects in one load");
        state_.objects += n;
        objectsMade_ += n;
        height_ = std::max(height_, depth_ - 1 + levels);
    }

    std::vector<std::unique_ptr<Object>> buildSceneRoots(const Json& doc) {
        std::vector<std::unique_ptr<Object>> roots;
        roots_ = &roots;
        if (!doc.is_object())
            fail("expected an object with \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "objects") {
                push(it.key());
                fail("unknown key");
            }
        }
        auto objects = doc.find("objects");
        push("objects");
        if (objects == doc.end() || !objects->is_array())
            fail("expected a list of objects");
        for (size_t i = 0; i < objects->size(); ++i) {
            push(i);
            roots.push_back(buildEntry((*objects)[i]));
            pop();
        }
        pop();
        readPendingFields();
        return roots;
    }

    std::unique_ptr<Object> buildEntry(const Json& j) {
        ++depth_;
        auto o = buildEntryAtDepth(j);
        --depth_;
        return o;
    }

    std::unique_ptr<Object> buildEntryAtDepth(const Json& j) {
        if (!j.is_object())
            fail("expected an object entry");
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::find(kEntryKeys.begin(), kEntryKeys.end(), it.key()) == kEntryKeys.end()) {
                push(it.key());
                fail("unknown key");
            }
        }
        std::unique_ptr<Object> o;
        if (auto t = j.find("template"); t != j.end()) {
            push("template");
            if (!t->is_string())
                fail("expected a template file name");
            const TemplateAsset& proto = templateAt(t->get<std::string>());
            spend(proto.objects, proto.height);
            pop();
            o = world->copyDetached(*proto.root);
        } else {
            if (j.contains("overrides")) {
                push("overrides");
                fail("overrides apply to template instances only");
            }
            auto name = j.find("name");
            push("name");
            if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
                fail("every object needs a name");
            if (name->get<std::string>().find('/') != std::string::npos)
                fail("names cannot contain '/'");
            spend(1, 1);
            pop();
            o = world->createDetached(name->get<std::string>());
        }
        applyEntryKeys(*o, j);
        if (auto comps = j.find("components"); comps != j.end()) {
            push("components");
            if (!comps->is_array())
                fail("expected a list of components");
            for (size_t i = 0; i < comps->size(); ++i) {
                push(i);
                addComponent(*o, (*comps)[i]);
                pop();
            }
            pop();
        }
        if (auto children = j.find("children"); children != j.end()) {
            push("children");
            if (!children->is_array())
                fail("expected a list of objects");
            for (size_t i = 0; i < children->size(); ++i) {
                push(i);
                o->addChild(buildEntry((*children)[i]));
                pop();
            }
            pop();
        }
        if (auto ov = j.find("overrides"); ov != j.end()) {
            push("overrides");
            applyOverrides(*o, *ov);
            pop();
        }
        return o;
    }

    void applyEntryKeys(Object& o, const Json& j) {
        if (auto v = j.find("name"); v != j.end()) {
            push("name");
            if (!v->is_string() || v->get<std::string>().empty())
                fail("expected a name");
            o.setName(v->get<std::string>());
            pop();
        }
        if (auto v = j.find("tag"); v != j.end()) {
            push("tag");
            if (!v->is_string())
                fail("expected a tag name");
            if (!loader_.project().knowsTag(v->get<std::string>()))
                fail("unknown tag '" + v->get<std::string>() + "'");
            o.setTag(v->get<std::string>());
            pop();
        }
        if (auto v = j.find("layer"); v != j.end()) {
            push("layer");
            int layer = -1;
            if (v->is_string()) {
                layer = resolveLayer(v->get<std::string>());
                if (layer < 0)
                    fail("unknown layer '" + v->get<std::string>() + "'");
            } else {
                FieldCodec<int>::read(layer, *v, *this);
                if (layer < 0 || layer > 31)
                    fail("layer out of range 0..31");
            }
            o.setLayer(layer);
            pop();
        }
        readFlag(j, "active", [&](bool b) { o.setActive(b); });
        readFlag(j, "static", [&](bool b) { o.setStatic(b); });
        if (auto v = j.find("position"); v != j.end()) {
            push("position");
            Vec3 p;
            FieldCodec<Vec3>::read(p, *v, *this);
            o.transform().setLocalPosition(p);
            pop();
        }
        if (auto v = j.find("rotation"); v != j.end()) {
            push("rotation");
            Quat q;
            FieldCodec<Quat>::read(q, *v, *this);
            o.transform().setLocalRotation(q);
            pop();
        }
        if (auto v = j.find("scale"); v != j.end()) {
            push("scale");
            Vec3 s;
            FieldCodec<Vec3>::read(s, *v, *this);
            o.transform().setLocalScale(s);
            pop();
        }
    }

    template <class F>
    void readFlag(const Json& j, const char* key, F apply) {
        auto v = j.find(key);
        if (v == j.end())
            return;
        push(key);
        bool b = true;
        FieldCodec<bool>::read(b, *v, *this);
        apply(b);
        pop();
    }

    void addComponent(Object& o, const Json& j) {
        if (!j.is_object())
            fail("expected a component object");
        auto type = j.find("type");
        push("type");
        if (type == j.end() || !type->is_string())
            fail("every component needs a \"type\"");
        const ComponentType* ct = world->registry().find(type->get<std::string>());
        if (!ct)
            fail("unknown component type '" + type->get<std::string>() + "'");
        pop();
        Component& c = o.addComponent(ct->create());
        readFlag(j, "enabled", [&](bool b) { c.setEnabled(b); });
        pending_.push_back({&c, ct, &j, pathSegments(), false});
    }

    void applyOverrides(Object& instance, const Json& ov) {
        if (!ov.is_object())
            fail("expected an object of \"path:Type\": {fields}");
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            push(it.key());
            const std::string& key = it.key();
            auto colon = key.rfind(':');
            std::string objPath = colon == std::string::npos ? key : key.substr(0, colon);
            Object* target = &instance;
            if (!objPath.empty()) {
                Transform* t = instance.transform().find(objPath);
                if (!t)
                    fail("no object '" + objPath + "' in the template");
                target = &t->object();
            }
            if (!it->is_object())
                fail("expected an object of fields");
            if (colon == std::string::npos) {
                for (auto k = it->begin(); k != it->end(); ++k) {
                    static const std::initializer_list<std::string_view> allowed = {
                        "name",   "tag",      "layer",    "active",
                        "static", "position", "rotation", "scale"};
                    if (std::find(allowed.begin(), allowed.end(), k.key()) == allowed.end()) {
                        push(k.key());
                        fail("unknown key");
                    }
                }
                applyEntryKeys(*target, *it);
            } else {
                std::string typeName = key.substr(colon + 1);
                const ComponentType* ct = world->registry().find(typeName);
                if (!ct)
                    fail("unknown component type '" + typeName + "'");
                Component* c = nullptr;
                for (const auto& comp : target->components()) {
                    if (comp->type() == ct) {
                        c = comp.get();
                        break;
                    }
                }
                if (!c)
                    fail("'" + target->name() + "' has no " + typeName);
                readFlag(*it, "enabled", [&](bool b) { c->setEnabled(b); });
                pending_.push_back({c, ct, &*it, pathSegments(), true});
            }
            pop();
        }
    }

    void readPendingFields() {
        for (auto& p : pending_) {
            setPath(p.path);
            if (p.isOverride) {
                p.fields->readFields(p.component, *p.json, *this, {"enabled"});
            } else {
                p.fields->readFields(p.component, *p.json, *this, {"type", "enabled"});
            }
        }
        pending_.clear();
    }

    ContentLoader& loader_;
    std::string file_;
    ContentLoadState& state_;
    int depth_ = 0;  // of the entry being built; roots are 1
    size_t objectsMade_ = 0;
    int height_ = 0;
    std::vector<std::unique_ptr<Object>>* roots_ = nullptr;
    Object* templateRoot_ = nullptr;
    std::vector<Pending> pending_;
};

ContentLoader::ContentLoader(Project project)
    : project_(std::move(project)), parsed_(std::make_shared<ParsedScenes>()) {}

bool ContentLoader::buildScene(int index, World& world, std::vector<std::unique_ptr<Object>>& roots,
                               std::string& error) {
    if (index < 0 || index >= sceneCount()) {
        error = "No scene with build index " + std::to_string(index);
        return false;
    }
    return buildSceneFile(project_.scenes[static_cast<size_t>(index)], world, roots, error);
}

bool ContentLoader::buildSceneFile(const std::string& file, World& world,
                                   std::vector<std::unique_ptr<Object>>& roots,
                                   std::string& error) {
    ContentLoadState state;
    try {
        const Json& doc = parsedScene(file);
        FileBuilder b(*this, world, file, state);
        try {
            roots = b.buildScene(doc);
        } catch (ContentError& e) {
            if (e.file.empty())
                e.file = file;
            throw;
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

const Json& ContentLoader::parsedScene(const std::string& file) {
    const std::filesystem::path path = project_.assetsRoot / file;
    auto& entry = parsed_->byFile[file];
    if (entry.doc && fileHolds(path, entry.text))
        return *entry.doc;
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
    return *entry.doc;
}

Object* ContentLoader::loadTemplate(World& world, const std::string& file, std::string& error) {
    ContentLoadState state;
    try {
        return templateFor(world, file, state).root;
    } catch (const ContentError& e) {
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
    const std::filesystem::path path = project_.assetsRoot / file;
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
