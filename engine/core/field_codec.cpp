// Shared pieces of the field codecs.
#include "engine/core/field_codec.h"

#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sl {

// Segments are joined in the order they were pushed, each behind its own slash, so "objects", "0",
// "speed" gives "/objects/0/speed".
std::string ReadContext::jsonPath() const {
    std::string out;
    for (const auto& p : path_) {
        out += '/';
        out += p;
    }
    return out.empty() ? "/" : out;
}

// Elements the list does not supply keep the caller's values, which is how a three-number colour
// keeps alpha 1. `out` must have room for `n` floats.
void readFloats(const Json& j, ReadContext& ctx, float* out, size_t n, size_t minN) {
    if (!j.is_array() || j.size() < minN || j.size() > n)
        ctx.fail("expected a list of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            // The index goes on the path before failing so the error names the element; fail
            // throws, so no pop follows.
            ctx.push(i);
            ctx.fail("expected a number");
        }
        ctx.push(i);
        // Bounding the double by float's maximum keeps the narrowing in range: 1e39 fails here.
        out[i] = static_cast<float>(readFiniteNumber(j[i], ctx, std::numeric_limits<float>::max()));
        ctx.pop();
    }
}

double readFiniteNumber(const Json& j, ReadContext& ctx, double limit) {
    double d = j.get<double>();
    // Negating the comparison also rejects NaN, for which `<=` is false.
    if (!(std::fabs(d) <= limit))
        ctx.fail("number out of range");
    return d;
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

void FieldCodec<Color>::read(Color& v, const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        auto s = j.get<std::string>();
        // The length includes the '#': six digits make 7, eight make 9.
        if (s.size() != 7 && s.size() != 9)
            ctx.fail("expected a colour '#rrggbb' or '#rrggbbaa'");
        if (s[0] != '#')
            ctx.fail("expected a colour '#rrggbb' or '#rrggbbaa'");
        float ch[4] = {0, 0, 0, 1};
        // Seven characters give i = 0, 1, 2 and leave alpha at 1; nine also give i = 3.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0)
                ctx.fail("bad hexadecimal digit in colour '" + s + "'");
            // Two digits form a byte scaled to 0..1: "80" is 8 * 16 + 0 = 128, about 0.502.
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = {ch[0], ch[1], ch[2], ch[3]};
        return;
    }
    float ch[4] = {0, 0, 0, 1};
    readFloats(j, ctx, ch, 4, 3);
    v = {ch[0], ch[1], ch[2], ch[3]};
}

void FieldCodec<std::vector<bool>>::read(std::vector<bool>& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array())
        ctx.fail("expected a list");
    // Values collect in a local list, so a bad element leaves `v` as it was.
    std::vector<bool> out;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_boolean()) {
            ctx.push(i);
            ctx.fail("expected true or false");
        }
        out.push_back(j[i].get<bool>());
    }
    v = std::move(out);
}

std::string describeRef(const Object* target) {
    return target ? target->path() : std::string();
}

// Gives "path:Type", the form requireObject splits again; a null target gives an empty string.
std::string describeRef(const Component* target) {
    if (!target)
        return {};
    return target->object().path() + ":" + std::string(target->typeName());
}

std::string describeRef(const Transform* target) {
    return target ? target->object().path() : std::string();
}

Object* requireObject(ReadContext& ctx, const Json& j) {
    if (!j.is_string())
        ctx.fail("expected an object path or null");
    auto path = j.get<std::string>();
    // "path:Type" names a component; the object part is what resolves here.
    std::string_view objectPath = path;
    // The last colon ends the object part: "room/door:Light" resolves "room/door". Paths starting
    // with '@' stay whole, colons included.
    if (auto colon = objectPath.rfind(':'); colon != std::string_view::npos && path[0] != '@')
        objectPath = objectPath.substr(0, colon);
    Object* o = ctx.resolveObject(objectPath);
    if (!o)
        ctx.fail("no object at '" + std::string(objectPath) + "'");
    return o;
}

// The result is type-erased and the AssetRef codec casts it to T, so `kind` must be the type index
// of that same T.
std::shared_ptr<void> resolveAssetOrFail(ReadContext& ctx, std::type_index kind,
                                         const std::string& name) {
    if (!ctx.world)
        ctx.fail("assets cannot be named here");
    std::string error;
    auto asset = ctx.world->assets().find(kind, name, error);
    // The store's own error text wins; the generic message covers a lookup that left it empty.
    if (!asset)
        ctx.fail(error.empty() ? "unknown asset '" + name + "'" : error);
    return asset;
}

}  // namespace sl
