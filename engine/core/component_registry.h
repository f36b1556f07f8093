// The component registry: every component type the content may name, with its
// editor fields (by the game's own names) and the methods that buttons and
// animation events may call. Plain data records held in fields (a level record,
// a patrol route) describe their fields the same way.
//
//   struct Door : Component {
//       float speed = 1;
//       Ref<Object> panel;
//       void Open();
//       static void describe(TypeBuilder<Door>& t) {
//           t.field("speed", &Door::speed).field("panel", &Door::panel).handler("Open",
//           &Door::Open);
//       }
//   };
//   registry.add<Door>("Door");
#pragma once

#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/object.h"

namespace sl {

/// One editor field of a component or record; `owner` is the component or record.
class FieldInfo {
public:
    explicit FieldInfo(std::string name) : name_(std::move(name)) {}
    virtual ~FieldInfo() = default;
    const std::string& name() const { return name_; }
    virtual void read(void* owner, const Json& j, ReadContext& ctx) const = 0;
    virtual Json write(const void* owner) const = 0;
    virtual void copy(const void* from, void* to, const RemapTable& remap) const = 0;

private:
    std::string name_;
};

template <class Owner, class M>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, M Owner::*member) : FieldInfo(std::move(name)), member_(member) {}
    void read(void* owner, const Json& j, ReadContext& ctx) const override {
        FieldCodec<M>::read(static_cast<Owner*>(owner)->*member_, j, ctx);
    }
    Json write(const void* owner) const override {
        return FieldCodec<M>::write(static_cast<const Owner*>(owner)->*member_);
    }
    void copy(const void* from, void* to, const RemapTable& remap) const override {
        FieldCodec<M>::copy(static_cast<Owner*>(to)->*member_,
                            static_cast<const Owner*>(from)->*member_, remap);
    }

private:
    M Owner::*member_;
};

/// A method callable by name with an optional text argument. Returns false
/// with a reason when the argument does not fit.
using HandlerFn = std::function<bool(Component&, std::string_view arg, std::string& error)>;

/// Parses a handler's text argument into its parameter type.
template <class A>
bool parseHandlerArg(std::string_view text, A& out, std::string& error);

/// Field list shared by component types and records.
class FieldList {
public:
    const std::vector<std::unique_ptr<FieldInfo>>& fields() const { return fields_; }
    const FieldInfo* field(std::string_view name) const;
    /// Reads every key of `j` that names a field; unknown keys are errors
    /// except those in `reserved`.
    void readFields(void* owner, const Json& j, ReadContext& ctx,
                    std::initializer_list<std::string_view> reserved = {}) const;
    Json writeFields(const void* owner) const;
    void copyFields(const void* from, void* to, const RemapTable& remap) const;
    void addField(std::unique_ptr<FieldInfo> f);

private:
    std::vector<std::unique_ptr<FieldInfo>> fields_;
};

class ComponentType : public FieldList {
public:
    ComponentType(std::string name, std::type_index type,
                  std::function<std::unique_ptr<Component>()> factory)
        : name_(std::move(name)), type_(type), factory_(std::move(factory)) {}

    const std::string& name() const { return name_; }
    std::type_index typeIndex() const { return type_; }
    std::unique_ptr<Component> create() const;
    const HandlerFn* handler(std::string_view name) const;
    const std::map<std::string, HandlerFn, std::less<>>& handlers() const { return handlers_; }
    void addHandler(std::string name, HandlerFn fn) { handlers_[std::move(name)] = std::move(fn); }

private:
    std::string name_;
    std::type_index type_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::map<std::string, HandlerFn, std::less<>> handlers_;
};

/// Declares the fields and handlers of component type T.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    /// A field, possibly declared in a base class of T.
    template <class M, class C>
    TypeBuilder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        type_.addField(
            std::make_unique<MemberField<T, M>>(std::move(name), static_cast<M T::*>(member)));
        return *this;
    }

    /// A method callable by name: no parameter, or one int, float, bool or text.
    template <class C, class R, class... A>
    TypeBuilder& handler(std::string name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T> && sizeof...(A) <= 1);
        type_.addHandler(std::move(name),
                         [fn](Component& c, std::string_view arg, std::string& error) {
                             T& self = static_cast<T&>(c);
                             if constexpr (sizeof...(A) == 0) {
                                 (void)arg;
                                 (void)error;
                                 (self.*fn)();
                                 return true;
                             } else {
                                 using P = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
                                 P value{};
                                 if (!parseHandlerArg(arg, value, error))
                                     return false;
                                 (self.*fn)(value);
                                 return true;
                             }
                         });
        return *this;
    }

private:
    ComponentType& type_;
};

/// Fields of a plain record type R (declared by `static void describe(RecordBuilder<R>&)`).
template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(FieldList& list) : list_(list) {}
    template <class M, class C>
    RecordBuilder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, R>);
        list_.addField(
            std::make_unique<MemberField<R, M>>(std::move(name), static_cast<M R::*>(member)));
        return *this;
    }

private:
    FieldList& list_;
};

template <class R>
concept Record = requires(RecordBuilder<R>& b) {
    R::describe(b);
}
&&!std::is_base_of_v<Component, R>;

/// The field list of record type R, built once on first use and never changed.
template <Record R>
const FieldList& recordFields() {
    static const FieldList list = [] {
        FieldList l;
        RecordBuilder<R> b(l);
        R::describe(b);
        return l;
    }();
    return list;
}

template <Record R>
struct FieldCodec<R> {
    static void read(R& v, const Json& j, ReadContext& ctx) {
        if (!j.is_object())
            ctx.fail("expected an object");
        recordFields<R>().readFields(&v, j, ctx);
    }
    static Json write(const R& v) { return recordFields<R>().writeFields(&v); }
    static void copy(R& d, const R& s, const RemapTable& r) {
        recordFields<R>().copyFields(&s, &d, r);
    }
};

class ComponentRegistry {
public:
    ComponentRegistry();

    /// Registers T under `name`, with the fields T::describe declares (if any).
    template <class T>
    ComponentType& add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        auto type = std::make_unique<ComponentType>(name, std::type_index(typeid(T)),
                                                    [] { return std::make_unique<T>(); });
        if constexpr (requires(TypeBuilder<T> & b) { T::describe(b); }) {
            TypeBuilder<T> b(*type);
            T::describe(b);
        }
        return insert(std::move(type));
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    template <class T>
    const ComponentType* find() const {
        return find(std::type_index(typeid(T)));
    }
    std::vector<const ComponentType*> all() const;

private:
    ComponentType& insert(std::unique_ptr<ComponentType> type);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

template <class T>
T* findComponentFor(Object& o) {
    if constexpr (std::is_same_v<T, Transform>) {
        return &o.transform();
    } else {
        return o.getComponent<T>();
    }
}

template <class A>
bool parseHandlerArg(std::string_view text, A& out, std::string& error) {
    if constexpr (std::is_same_v<A, std::string>) {
        out = std::string(text);
        return true;
    } else if constexpr (std::is_same_v<A, bool>) {
        if (text == "true" || text == "1") {
            out = true;
        } else if (text == "false" || text == "0" || text.empty()) {
            out = false;
        } else {
            error = "expected true or false, got '" + std::string(text) + "'";
            return false;
        }
        return true;
    } else if constexpr (std::is_arithmetic_v<A> || std::is_enum_v<A>) {
        using N = std::conditional_t<std::is_enum_v<A>, int, A>;
        N n{};
        if (text.empty()) {
            out = static_cast<A>(n);
            return true;
        }
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec != std::errc() || p != text.data() + text.size()) {
            error = "expected a number, got '" + std::string(text) + "'";
            return false;
        }
        out = static_cast<A>(n);
        return true;
    } else {
        static_assert(sizeof(A) == 0, "unsupported handler parameter type");
    }
}

}  // namespace sl
