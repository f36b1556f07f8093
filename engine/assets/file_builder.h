// Builds one JSON file (a scene, a template, or a scene's deferred children)
// into detached objects in two passes: objects and components first, then the
// component fields, when every object a reference may name exists. The content
// loader's own; nothing else includes it.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/content_loader.h"
#include "engine/assets/deferred_scene_part.h"
#include "engine/core/component_registry.h"
#include "engine/core/deferred_children.h"
#include "engine/core/world.h"

namespace sl {

/// What the world's asset store keeps for a loaded template file.
struct TemplateAsset {
    // Not owned here: the object was handed to World::keepTemplate. Template entries copy it,
    // while "@file" references resolve to this very object.
    Object* root = nullptr;
    size_t objects = 0;  // in the template's hierarchy
    int height = 0;      // levels of that hierarchy, the root being 1
};

/// Shared by every file one load reads (the scene and the templates it pulls in).
struct ContentLoadState {
    // templateFor() pushes a name before it reads the file and pops it after the build. A name met
    // again in between includes itself, directly or through other templates.
    std::vector<std::string> chain;  // templates being built, outermost first
    // A template of 40 objects used three times costs 160 in the load that first reads it: 40 for
    // its own build and 120 for the copies. Once the world has it cached, the same use costs 120.
    size_t objects = 0;              // made so far, template copies included
};

/// The keys an object entry may hold.
inline const std::initializer_list<std::string_view> kEntryKeys = {
    "name",  "tag",        "layer",    "active",   "static",    "position",        "rotation",
    "scale", "components", "children", "template", "overrides", "deferredChildren"};

/// Builds one file. Throws ContentError; the caller turns it into a message.
class FileBuilder : public ReadContext {
public:
    /// `doc` owns the scene file's parse; null for a template file, which
    /// cannot defer children.
    FileBuilder(ContentLoader& loader, World& w, std::string file, ContentLoadState& state,
                std::shared_ptr<const Json> doc = nullptr)
        : loader_(loader), file_(std::move(file)), state_(state), doc_(std::move(doc)) {
        world = &w;
    }

    // Picks the lookup by the form of the path and the kind of build: a template file, the
    // template being built, or the scene roots. Returns null when no object matches, but a
    // template that cannot be loaded throws instead.
    Object* resolveObject(std::string_view path) override {
        if (!path.empty() && path[0] == '@')
            return templateAt(std::string(path.substr(1))).root;
        if (templateRoot_) {
            if (path == "." || path.empty())
                return templateRoot_;
            Transform* t = templateRoot_->transform().find(path);
            return t ? &t->object() : nullptr;
        }
        // "Door/Hinge/Pin" looks for a root named "Door" and hands "Hinge/Pin" to descend().
        // Without a slash the whole path is the root's name.
        auto slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        // Roots may share a name. If the rest of the path is not found under one of them, the next
        // root of that name is tried. Below the roots there is no such second try, as descend()
        // takes the first child of each name.
        for (auto& r : *roots_) {
            if (r->name() != rootName)
                continue;
            if (slash == std::string_view::npos)
                return r.get();
            if (Object* o = descend(*r, path.substr(slash + 1)))
                return o;
        }
        return nullptr;
    }

    int resolveLayer(std::string_view name) override { return loader_.project().layer(name); }

    std::vector<std::unique_ptr<Object>> buildScene(const Json& doc) {
        return guarded([&] { return buildSceneRoots(doc); });
    }

    std::unique_ptr<Object> buildTemplate(const Json& doc) {
        return guarded([&] {
            // Stands in as the root list until templateRoot_ is set, so a scene path looked up
            // during the first pass finds nothing.
            std::vector<std::unique_ptr<Object>> none;
            roots_ = &none;
            auto root = buildEntry(doc);
            // Must come before readPendingFields(): from here on resolveObject() takes "." and
            // relative paths from this root.
            templateRoot_ = root.get();
            readPendingFields();
            return root;
        });
    }

    /// Builds deferred children of `parent`, a part of this builder's scene
    /// file, resolving scene paths among `sceneRoots` and the new children.
    std::vector<std::unique_ptr<Object>> buildDeferred(
        const Json& entries, const std::vector<std::string>& path, Object& parent,
        const std::vector<std::unique_ptr<Object>>& sceneRoots) {
        return guarded([&] {
            std::vector<std::unique_ptr<Object>> made;
            // Paths resolve from the running scene's roots. The new children are not attached to
            // `parent` yet, so descend() finds them through extraParent_ and extraChildren_.
            roots_ = &sceneRoots;
            extraParent_ = &parent;
            extraChildren_ = &made;
            inDeferred_ = true;
            // Continues from the place of the entries in their file, so an error names the same
            // JSON path as if they had been built with the scene.
            setPath(path);
            // Counts the levels down to `parent`, so the depth limit covers the real nesting.
            // Under a scene root depth_ becomes 1, and the new children are built at level 2.
            depth_ = 1;
            for (const Object* p = parent.parent(); p; p = p->parent())
                ++depth_;
            if (!entries.is_array())
                fail("expected a list of objects");
            for (size_t i = 0; i < entries.size(); ++i) {
                push(i);
                made.push_back(buildEntry(entries[i]));
                pop();
            }
            // Runs after the loop so that a field may refer to a later sibling, and before the
            // return because extraChildren_ points at the local list.
            readPendingFields();
            return made;
        });
    }

    /// The deferred parts this build made, with the objects they belong to.
    const std::vector<std::pair<Object*, std::shared_ptr<const DeferredScenePart>>>& parts() const {
        return parts_;
    }

    /// Objects this file made, template copies included, and its deepest level.
    size_t objectsMade() const { return objectsMade_; }
    int height() const { return height_; }

private:
    // A component whose fields wait for the second pass. It holds plain pointers into the built
    // objects and the JSON document, so both must stay alive and in place until
    // readPendingFields() has run.
    struct Pending {
        Component* component;
        const FieldList* fields;
        const Json* json;
        // A copy, because the current path has moved on by the time the fields are read.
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
            // templateFor() leaves the file empty for an unusable name, a cycle or a missing file.
            // Errors from parsing or building the template carry its name and pass through
            // unchanged.
            if (e.file.empty())
                fail(e.what());
            throw;
        }
    }

    /// Runs a build, turning a library error on the way (a JSON value of a type
    /// a codec did not check for) into bad content at the place it happened.
    template <class F>
    auto guarded(F build) -> decltype(build()) {
        // push() and pop() are plain calls without scope guards, so an exception leaves the path
        // where reading stopped, and fail() reports that place.
        try {
            return build();
        } catch (const Json::exception& e) {
            fail(std::string("unreadable value: ") + e.what());
        }
    }

    /// Counts `n` objects more against the load's budget, `levels` deep below
    /// the current entry's parent.
    void spend(size_t n, int levels) {
        // An entry at level 3 that copies a template 4 levels high reaches level 3 - 1 + 4 = 6,
        // since the template's root takes the entry's own level.
        if (depth_ - 1 + levels > kMaxObjectDepth)
            fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        // Subtracting keeps a large `n` from wrapping a sum, and the count never passes the limit,
        // so the difference cannot go below zero. With 99990 objects made, 10 more are accepted
        // and 11 refused.
        if (n > kMaxObjectsPerLoad - state_.objects)
            fail("more than " + std::to_string(kMaxObjectsPerLoad) + " objects in one load");
        state_.objects += n;
        objectsMade_ += n;
        // For a template build this ends up as TemplateAsset::height, which later copies are
        // checked against.
        height_ = std::max(height_, depth_ - 1 + levels);
    }

    /// `path` below `from`, a name at a time (the first child of each name),
    /// counting the children a deferred build is making as the last of its parent's.
    Object* descend(Object& from, std::string_view path) const {
        Object* at = &from;
        // For "Hinge/Pin" the first round finds "Hinge" and leaves "Pin"; the second leaves an
        // empty path, which ends the loop. A path that is empty from the start gives `from`
        // itself.
        while (!path.empty()) {
            auto slash = path.find('/');
            std::string_view name = path.substr(0, slash);
            Object* next = nullptr;
            for (const auto& c : at->children()) {
                if (c->name() == name) {
                    next = c.get();
                    break;
                }
            }
            // Reached only when no attached child has the name, so an existing child hides a new
            // one of the same name.
            if (!next && at == extraParent_) {
                for (const auto& c : *extraChildren_) {
                    if (c->name() == name) {
                        next = c.get();
                        break;
                    }
                }
            }
            if (!next)
                return nullptr;
            at = next;
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return at;
    }

    std::vector<std::unique_ptr<Object>> buildSceneRoots(const Json& doc) {
        std::vector<std::unique_ptr<Object>> roots;
        // Points at the list that is still growing. That is enough because component fields, and
        // the references in them, are read after the last root is added.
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
        // Pushed before the check, so a missing list is also reported at "objects".
        push("objects");
        if (objects == doc.end() || !objects->is_array())
            fail("expected a list of objects");
        for (size_t i = 0; i < objects->size(); ++i) {
            push(i);
            roots.push_back(buildEntry((*objects)[i]));
            pop();
        }
        pop();
        // Has to follow the loop, so a reference can name a root that stands later in the file,
        // and has to precede the return, while roots_ still points at this list.
        readPendingFields();
        return roots;
    }

    // Every entry passes through here, nested ones included, so depth_ is the level of the entry
    // being built. Levels inside a template copy are not walked; spend() adds them from the
    // template's height.
    std::unique_ptr<Object> buildEntry(const Json& j) {
        ++depth_;
        auto o = buildEntryAtDepth(j);
        --depth_;
        return o;
    }

    // Makes one entry with its subtree in a fixed order: the object or template copy, its own
    // keys, components, children, overrides, then deferred children. Component fields are only
    // queued on the way.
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
            // Charged before the copy is made, so a template that would break a limit is refused
            // without copying it.
            spend(proto.objects, proto.height);
            pop();
            // The template's own fields were read when it was built, so the copy starts with those
            // values and only this entry's keys, components, children and overrides change it.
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
            // Paths are split at '/', so a name holding one could not be matched by a path.
            if (name->get<std::string>().find('/') != std::string::npos)
                fail("names cannot contain '/'");
            spend(1, 1);
            pop();
            o = world->createDetached(name->get<std::string>());
        }
        // Also runs on template copies, where a key that is absent leaves the copied value alone.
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
                // The child's subtree is complete before it is attached. Children keep the order
                // of the file, which decides the match when siblings share a name.
                o->addChild(buildEntry((*children)[i]));
                pop();
            }
            pop();
        }
        // Comes after this entry's components and children, so an override path can reach those as
        // well as the template's own objects.
        if (auto ov = j.find("overrides"); ov != j.end()) {
            push("overrides");
            applyOverrides(*o, *ov);
            pop();
        }
        if (auto later = j.find("deferredChildren"); later != j.end()) {
            push("deferredChildren");
            deferChildren(*o, *later);
            pop();
        }
        return o;
    }

    void deferChildren(Object& o, const Json& entries) {
        if (!doc_)
            fail("only a scene file's objects may defer children");
        // A deferred build has a parse too, so the check on doc_ does not catch this case.
        if (inDeferred_)
            fail("deferred children cannot defer children of their own");
        if (!entries.is_array())
            fail("expected a list of objects");
        // The part keeps a reference to `entries`, not a copy, and shares doc_ to keep the JSON
        // alive. The stored path lets a later build report errors at this place in the file.
        auto part =
            std::make_shared<DeferredScenePart>(loader_, doc_, entries, file_, pathSegments());
        // The component takes a copy of the pointer, so this must come before the move below. The
        // loader uses parts_ to build each part once on trial.
        o.addComponent(std::make_unique<DeferredChildren>(part));
        parts_.emplace_back(&o, std::move(part));
    }

    // Serves both entries and object overrides. Each key is optional, and keys it does not look
    // for, such as "components", are left to the caller.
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
            // A name is looked up in the project, where a negative result means unknown. A number
            // is used as it is and must lie in 0..31.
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
        // `apply` runs only if the key is present, so a missing flag keeps the object's current
        // state. The `true` below is just a starting value for the codec and is not a default.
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
        // Set at once because it refers to no other object. That is why the second pass is told to
        // leave "enabled" out.
        readFlag(j, "enabled", [&](bool b) { c.setEnabled(b); });
        // The remaining fields wait, since they may refer to objects that are not built yet. `&j`
        // points into the document, not at a copy.
        pending_.push_back({&c, ct, &j, pathSegments(), false});
    }

    void applyOverrides(Object& instance, const Json& ov) {
        if (!ov.is_object())
            fail("expected an object of \"path:Type\": {fields}");
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            push(it.key());
            const std::string& key = it.key();
            // Splits at the last colon. "Arm/Hand:Light" means the Light component of Arm/Hand,
            // ":Light" the one on the instance itself, and "Arm/Hand" the entry keys of that
            // object.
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
                    // These are the keys applyEntryKeys() reads. Components and children cannot be
                    // added through an override.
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
                // Takes the first component of exactly this type. The name of a base type does not
                // match, and a second component of the same type cannot be reached.
                for (const auto& comp : target->components()) {
                    if (comp->type() == ct) {
                        c = comp.get();
                        break;
                    }
                }
                if (!c)
                    fail("'" + target->name() + "' has no " + typeName);
                readFlag(*it, "enabled", [&](bool b) { c->setEnabled(b); });
                // Queued after the fields of components added in this entry and its children, so
                // when both set the same field the override is read last and wins.
                pending_.push_back({c, ct, &*it, pathSegments(), true});
            }
            pop();
        }
    }

    // The second pass, in the order of queuing. Each item's path is put back first, so an error
    // names the component's place in the file rather than where the first pass ended.
    void readPendingFields() {
        for (auto& p : pending_) {
            setPath(p.path);
            if (p.isOverride) {
                // A "type" key gets no exemption here, because the component type already stands
                // in the override's key.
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
    // This file's share only, while state_.objects runs on across all files of the load.
    size_t objectsMade_ = 0;
    int height_ = 0;
    // Not owned: a list local to the running build, or the caller's scene roots in a deferred
    // build.
    const std::vector<std::unique_ptr<Object>>* roots_ = nullptr;
    // Null in scene and deferred builds, and in a template build until its objects exist.
    // resolveObject() chooses its path rules by it.
    Object* templateRoot_ = nullptr;
    std::vector<Pending> pending_;
    std::shared_ptr<const Json> doc_;
    // A deferred build: its parent, and the children made so far.
    const Object* extraParent_ = nullptr;
    // Set together with extraParent_. descend() follows it only after matching that parent, so it
    // is not null there.
    const std::vector<std::unique_ptr<Object>>* extraChildren_ = nullptr;
    bool inDeferred_ = false;
    // The object pointers are good only as long as the caller keeps the built roots.
    std::vector<std::pair<Object*, std::shared_ptr<const DeferredScenePart>>> parts_;
};

}  // namespace sl
