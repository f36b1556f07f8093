// How editor fields are read from content, written for inspection and copied
// between objects. FieldCodec<T> is specialised per field type; other modules
// add their own (materials, meshes, sprites, ...). Errors are thrown as
// ContentError with the JSON path and caught by the loaders, which add the file.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset_store.h"
#include "engine/core/ref.h"
#include "engine/core/remap_table.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace sl {

using Json = nlohmann::json;
class Object;
class Transform;
class Component;
class World;

/// Bad content: `path` is the JSON pointer of the offending value, `file` the
/// file it is in (filled in by the loader that knows it).
struct ContentError : std::runtime_error {
    ContentError(std::string path_, const std::string& reason, std::string file_ = {})
        : std::runtime_error(reason), path(std::move(path_)), file(std::move(file_)) {}
    std::string path;
    std::string file;
    /// "file: /json/path: reason".
    std::string message() const { return file + ": " + path + ": " + what(); }
};

/// What a codec may ask for while reading: where it is (for messages) and how
/// references resolve. Loaders implement the resolvers.
class ReadContext {
public:
    virtual ~ReadContext() = default;

    /// The object at `path` (scene or template paths, "@file" for templates),
    /// or null when there is none.
    virtual Object* resolveObject(std::string_view path) = 0;
    /// Layer number for a name, -1 if unknown. Default: none.
    virtual int resolveLayer(std::string_view /*name*/) { return -1; }

    /// The world being loaded into (its asset store serves asset fields).
    World* world = nullptr;

    void push(std::string_view key) { path_.emplace_back(key); }
    void push(size_t index) { path_.push_back(std::to_string(index)); }
    void pop() { path_.pop_back(); }
    const std::vector<std::string>& pathSegments() const { return path_; }
    void setPath(std::vector<std::string> path) { path_ = std::move(path); }
    /// JSON pointer of the current place, e.g. "/objects/0/components/1/speed".
    std::string jsonPath() const;
    [[noreturn]] void fail(const std::string& reason) const {
        throw ContentError(jsonPath(), reason);
    }

private:
    std::vector<std::string> path_;
};

template <class T, class Enable = void>
struct FieldCodec;

/// A JSON number as a double, failing when it lies beyond +-`limit` (the range
/// of the field's type), so converting it never overflows.
double readFiniteNumber(const Json& j, ReadContext& ctx, double limit);

/// Optional names for an enum's values 0..n-1: declare
/// `std::span<const std::string_view> enumNames(MyEnum)` next to the enum.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { enumNames(e) } -> std::convertible_to<std::span<const std::string_view>>;
};

/// A reference's target written as a path, for inspection output.
std::string describeRef(const Object* target);
std::string describeRef(const Component* target);
std::string describeRef(const Transform* target);
/// Finds a component of a type on `o` by the C++ type behind the Ref.
Object* requireObject(ReadContext& ctx, const Json& j);

// --- Primitive codecs ---

template <>
struct FieldCodec<bool> {
    static void read(bool& v, const Json& j, ReadContext& ctx) {
        if (!j.is_boolean())
            ctx.fail("expected true or false");
        v = j.get<bool>();
    }
    static Json write(const bool& v) { return v; }
    static void copy(bool& d, const bool& s, const RemapTable&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(T& v, const Json& j, ReadContext& ctx) {
        if (!j.is_number_integer())
            ctx.fail("expected an integer");
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                ctx.fail("integer out of range");
            v = static_cast<T>(u);
            return;
        }
        auto i = j.get<int64_t>();
        if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (i > 0 &&
             static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
            ctx.fail("integer out of range");
        v = static_cast<T>(i);
    }
    static Json write(const T& v) { return v; }
    static void copy(T& d, const T& s, const RemapTable&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void read(T& v, const Json& j, ReadContext& ctx) {
        if (!j.is_number())
            ctx.fail("expected a number");
        v = static_cast<T>(readFiniteNumber(j, ctx, std::numeric_limits<T>::max()));
    }
    static Json write(const T& v) { return v; }
    static void copy(T& d, const T& s, const RemapTable&) { d = s; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static void read(E& v, const Json& j, ReadContext& ctx) {
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                auto names = enumNames(E{});
                auto s = j.get<std::string>();
                for (size_t i = 0; i < names.size(); ++i) {
                    if (names[i] == s) {
                        v = static_cast<E>(i);
                        return;
                    }
                }
                ctx.fail("unknown value '" + s + "'");
            }
        }
        U u{};
        FieldCodec<U>::read(u, j, ctx);
        if constexpr (NamedEnum<E>) {
            // Named enums hold 0..n-1: any other number is no value of the enum.
            auto count = enumNames(E{}).size();
            bool negative = false;
            if constexpr (std::is_signed_v<U>)
                negative = u < 0;
            if (negative || static_cast<uint64_t>(u) >= count)
                ctx.fail("unknown value " + std::to_string(u));
        }
        v = static_cast<E>(u);
    }
    static Json write(const E& v) {
        if constexpr (NamedEnum<E>) {
            auto names = enumNames(E{});
            auto i = static_cast<size_t>(v);
            if (i < names.size())
                return std::string(names[i]);
        }
        return static_cast<U>(v);
    }
    static void copy(E& d, const E& s, const RemapTable&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& v, const Json& j, ReadContext& ctx) {
        if (!j.is_string())
            ctx.fail("expected a string");
        v = j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
    static void copy(std::string& d, const std::string& s, const RemapTable&) { d = s; }
};

/// Reads a fixed-size array of numbers into `out`.
void readFloats(const Json& j, ReadContext& ctx, float* out, size_t n, size_t minN);

template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& v, const Json& j, ReadContext& ctx) { readFloats(j, ctx, &v.x, 2, 2); }
    static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void copy(Vec2& d, const Vec2& s, const RemapTable&) { d = s; }
};

template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& v, const Json& j, ReadContext& ctx) { readFloats(j, ctx, &v.x, 3, 3); }
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void copy(Vec3& d, const Vec3& s, const RemapTable&) { d = s; }
};

/// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static void read(Quat& v, const Json& j, ReadContext& ctx) {
        Vec3 e;
        readFloats(j, ctx, &e.x, 3, 3);
        v = Quat::euler(e);
    }
    static Json write(const Quat& v) {
        Vec3 e = v.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
    static void copy(Quat& d, const Quat& s, const RemapTable&) { d = s; }
};

/// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void read(Color& v, const Json& j, ReadContext& ctx);
    static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static void copy(Color& d, const Color& s, const RemapTable&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array())
            ctx.fail("expected a list");
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.push(i);
            FieldCodec<T>::read(out[i], j[i], ctx);
            ctx.pop();
        }
        v = std::move(out);
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push_back(FieldCodec<T>::write(e));
        return a;
    }
    static void copy(std::vector<T>& d, const std::vector<T>& s, const RemapTable& r) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            FieldCodec<T>::copy(d[i], s[i], r);
    }
};

// std::vector<bool> has no element references; it gets its own codec.
template <>
struct FieldCodec<std::vector<bool>> {
    static void read(std::vector<bool>& v, const Json& j, ReadContext& ctx);
    static Json write(const std::vector<bool>& v) { return Json(v); }
    static void copy(std::vector<bool>& d, const std::vector<bool>& s, const RemapTable&) { d = s; }
};

// --- References ---

/// Finds the component a Ref<T> should hold on the object at the path.
template <class T>
T* findComponentFor(Object& o);

template <class T>
struct FieldCodec<Ref<T>> {
    static void read(Ref<T>& v, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        Object* o = requireObject(ctx, j);
        if constexpr (std::is_same_v<T, Object>) {
            v = o;
        } else {
            T* t = findComponentFor<T>(*o);
            if (!t)
                ctx.fail("'" + j.get<std::string>() + "' has no component of the field's type");
            v = t;
        }
    }
    static Json write(const Ref<T>& v) {
        if (!v)
            return nullptr;
        return describeRef(v.get());
    }
    static void copy(Ref<T>& d, const Ref<T>& s, const RemapTable& r) {
        T* src = s.get();
        if (!src) {
            d = s;
            return;
        }
        void* copied = r.find(static_cast<const void*>(src));
        d = copied ? static_cast<T*>(copied) : src;
    }
};

/// Asset fields: the asset's name, or null for none.
std::shared_ptr<void> resolveAssetOrFail(ReadContext& ctx, std::type_index kind,
                                         const std::string& name);

template <class T>
struct FieldCodec<AssetRef<T>> {
    static void read(AssetRef<T>& v, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string())
            ctx.fail("expected an asset name or null");
        auto name = j.get<std::string>();
        v.asset =
            std::static_pointer_cast<T>(resolveAssetOrFail(ctx, std::type_index(typeid(T)), name));
        v.name = name;
    }
    static Json write(const AssetRef<T>& v) {
        if (!v.asset)
            return nullptr;
        return v.name;
    }
    static void copy(AssetRef<T>& d, const AssetRef<T>& s, const RemapTable&) { d = s; }
};

}  // namespace sl
