// Component types, their fields and handlers.
#include "engine/core/component_registry.h"
#include "engine/core/assert.h"

#include <algorithm>
#include <stdexcept>

namespace sl {

// Field lists read members from JSON, write them back and copy them between owners; a component
// type adds a factory and named handlers. Owners are passed as untyped pointers, so they must be
// of the type the list was built for. The registry owns its types by name and indexes the same
// objects by C++ type.
const FieldInfo* FieldList::field(std::string_view name) const {
    for (const auto& f : fields_) {
        if (f->name() == name)
            return f.get();
    }
    return nullptr;
}

void FieldList::addField(std::unique_ptr<FieldInfo> f) {
    // A derived type may redeclare a base field; the later declaration wins.
    std::erase_if(fields_, [&](const auto& e) { return e->name() == f->name(); });
    // The erase comes first, while f still holds its name. A redeclared field moves to the end,
    // and names stay unique, so field() has one answer.
    fields_.push_back(std::move(f));
}

void FieldList::readFields(void* owner, const Json& j, ReadContext& ctx,
                           std::initializer_list<std::string_view> reserved) const {
    // Walks the JSON, not the fields, so a member whose key is absent keeps its present value.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end())
            continue;
        const FieldInfo* f = field(key);
        ctx.push(key);
        // The next step dereferences f, so this relies on fail not returning.
        if (!f)
            ctx.fail("unknown field '" + key + "'");
        f->read(owner, it.value(), ctx);
        ctx.pop();
    }
}

Json FieldList::writeFields(const void* owner) const {
    Json out = Json::object();
    for (const auto& f : fields_)
        out[f->name()] = f->write(owner);
    return out;
}

void FieldList::copyFields(const void* from, void* to, const RemapTable& remap) const {
    for (const auto& f : fields_)
        f->copy(from, to, remap);
}

std::unique_ptr<Component> ComponentType::create() const {
    auto c = factory_();
    // Handler and type name lookups go through this pointer, so the type must outlive the
    // component.
    c->type_ = this;
    return c;
}

const HandlerFn* ComponentType::handler(std::string_view name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

ComponentRegistry::ComponentRegistry() = default;

ComponentType& ComponentRegistry::insert(std::unique_ptr<ComponentType> type) {
    // A scene entry uses these keys for the component itself.
    for (const char* reserved : {"type", "enabled"}) {
        if (type->field(reserved))
            throw std::logic_error("component type " + type->name() + " declares a field named '" +
                                   reserved + "', which scene entries reserve");
    }
    // Components point at their type for good, so a registered type is never
    // replaced: registering the same again is harmless, a clash is refused.
    if (auto it = byName_.find(type->name()); it != byName_.end()) {
        SL_ASSERT(it->second->typeIndex() == type->typeIndex(),
                  "Component name " + type->name() + " is already registered under another type");
        // The first registration is returned even after a clash, and the new type is dropped with
        // its fields and handlers.
        return *it->second;
    }
    // The name is new but the C++ type is not. A second name would leave lookup by type with two
    // answers, so the first one stands.
    if (auto it = byType_.find(type->typeIndex()); it != byType_.end()) {
        SL_ASSERT(false, "Component type " + type->name() + " is already registered as " +
                             it->second->name());
        return *it->second;
    }
    ComponentType& ref = *type;
    // Stored before the move below empties type. The move hands over ownership without relocating
    // the object, so this pointer and ref stay valid.
    byType_[type->typeIndex()] = type.get();
    byName_[type->name()] = std::move(type);
    return ref;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::all() const {
    std::vector<const ComponentType*> out;
    // The map is ordered, so the types come out sorted by name, whatever the order of
    // registration.
    for (const auto& [name, t] : byName_)
        out.push_back(t.get());
    return out;
}

}  // namespace sl
