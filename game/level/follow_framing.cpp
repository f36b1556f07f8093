// The follow camera's framing.
#include "game/level/follow_framing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"

namespace sl::game {

namespace {

/// The floor and the top of a character: both must be on screen.
constexpr float kHeights[2] = {0.0f, 1.7f};
/// How tall a character stands, feet to head.
constexpr float kCharacterTall = 1.6f;
/// Steps the distance is tried in, and the look point's slides along z.
constexpr float kDistanceStep = 1.0f;
constexpr float kSlides[] = {0.0f, 1.5f, -1.5f, 3.0f, -3.0f};
/// Steps a framing looks down more steeply in, up to `maxTilt`.
constexpr float kTiltStep = 6.0f;
/// Seconds between two framings.
constexpr float kReframeEvery = 0.1f;

}  // namespace

void FollowFraming::describe(TypeBuilder<FollowFraming>& t) {
    t.field("camera", &FollowFraming::camera)
        .field("pitch", &FollowFraming::pitch)
        .field("nearDistance", &FollowFraming::nearDistance)
        .field("farDistance", &FollowFraming::farDistance)
        .field("lookAhead", &FollowFraming::lookAhead)
        .field("watchRadius", &FollowFraming::watchRadius)
        .field("lookAround", &FollowFraming::lookAround)
        .field("mapHalf", &FollowFraming::mapHalf)
        .field("marginX", &FollowFraming::marginX)
        .field("marginTop", &FollowFraming::marginTop)
        .field("marginBottom", &FollowFraming::marginBottom)
        .field("smoothing", &FollowFraming::smoothing)
        .field("maxOffMap", &FollowFraming::maxOffMap)
        .field("closestDistance", &FollowFraming::closestDistance)
        .field("maxTilt", &FollowFraming::maxTilt)
        .field("minCharacterHeight", &FollowFraming::minCharacterHeight)
        .field("fieldTop", &FollowFraming::fieldTop)
        .field("fieldBottom", &FollowFraming::fieldBottom);
}

FollowFraming::View FollowFraming::view(const Framing& f) const {
    const float p = (pitch + f.tilt) * kDeg2Rad;
    View v;
    v.forward = {0, -std::sin(p), std::cos(p)};
    v.up = {0, std::cos(p), std::sin(p)};
    v.eye = f.look - v.forward * f.distance;
    v.tanHalfFov = std::tan((camera ? camera->fieldOfView : 60.0f) * 0.5f * kDeg2Rad);
    return v;
}

bool FollowFraming::sees(const Framing& f, Vec3 point, float aspect) const {
    const View w = view(f);
    for (float h : kHeights) {
        const Vec3 v = Vec3{point.x, point.y + h, point.z} - w.eye;
        const float z = dot(v, w.forward);
        if (z <= 0.1f)
            return false;
        const float x = v.x / (z * w.tanHalfFov * aspect);
        const float y = dot(v, w.up) / (z * w.tanHalfFov);
        if (std::fabs(x) > marginX || y > marginTop || y < marginBottom)
            return false;
    }
    return true;
}

float FollowFraming::offMapShare(const Framing& f, float aspect) const {
    const View w = view(f);
    const float tv = w.tanHalfFov, th = tv * aspect;
    // With no roll and no turn each row of the field meets the floor along
    // one line across it, so a row is beyond the far or near wall as a whole
    // and beyond the side walls by the part of that line outside them.
    constexpr int kRows = 48;
    const float low = fieldBottom * 2 - 1, high = 1 - fieldTop * 2;
    float out = 0;
    for (int j = 0; j < kRows; ++j) {
        const float sy = (low + (j + 0.5f) / kRows * (high - low)) * tv;
        const Vec3 d = w.forward + w.up * sy;
        if (d.y >= -1e-6f) {
            out += 1;
            continue;
        }
        const float k = -w.eye.y / d.y;
        if (std::fabs(w.eye.z + d.z * k) > mapHalf) {
            out += 1;
            continue;
        }
        const float half = th * k;
        const float beyond = std::max(0.0f, -mapHalf - (w.eye.x - half)) +
                             std::max(0.0f, (w.eye.x + half) - mapHalf);
        out += std::min(1.0f, beyond / (2 * half));
    }
    return out / kRows;
}

float FollowFraming::characterHeight(const Framing& f, Vec3 at) const {
    const View w = view(f);
    auto screenY = [&](Vec3 q) {
        const Vec3 v = q - w.eye;
        return dot(v, w.up) / (std::max(dot(v, w.forward), 0.1f) * w.tanHalfFov) * 0.5f;
    };
    return screenY(at + Vec3{0, kCharacterTall, 0}) - screenY(at);
}

Framing FollowFraming::frame(Vec3 player, const std::vector<Vec3>& enemies, float aspect) const {
    // The player first, then the enemies in reach of the watch, nearest first:
    // when not all fit, the nearest are the ones kept.
    std::vector<Vec3> points;
    size_t core = 1;  // the player and the enemies within the watch proper
    for (const Vec3& e : enemies) {
        const float away = Vec3{e.x - player.x, 0, e.z - player.z}.length();
        if (away <= watchRadius + lookAround)
            points.push_back(e);
        core += away <= watchRadius;
    }
    std::sort(points.begin(), points.end(), [&](Vec3 a, Vec3 b) {
        return Vec3{a.x - player.x, 0, a.z - player.z}.sqrLength() <
               Vec3{b.x - player.x, 0, b.z - player.z}.sqrLength();
    });
    points.insert(points.begin(), player);
    float minX = player.x, maxX = player.x;
    for (const Vec3& q : points) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
    }
    const float midX = (minX + maxX) * 0.5f;
    const Vec3 base{player.x, 0, player.z + lookAhead};
    // How many points, from the first, a framing shows.
    auto shown = [&](const Framing& f) {
        if (characterHeight(f, player) < minCharacterHeight)
            return size_t{0};
        size_t n = 0;
        while (n < points.size() && sees(f, points[n], aspect))
            ++n;
        return n;
    };
    // A framing slid back toward the map as far as everything it shows stays
    // in sight.
    auto held = [&](Framing f) {
        const size_t keep = shown(f);
        const Vec3 kept = keepInMap(f, aspect);
        Framing in{kept, f.distance, f.tilt};
        if (shown(in) >= keep)
            return in;
        float lo = 0, hi = 1;
        for (int i = 0; i < 10; ++i) {
            const float mid = (lo + hi) * 0.5f;
            (shown({lerp(f.look, kept, mid), f.distance, f.tilt}) >= keep ? lo : hi) = mid;
        }
        in.look = lerp(f.look, kept, lo);
        return in;
    };
    // In order: the player seen, as many of the nearest enemies within the
    // watch as can be, the field on the map, those coming up to the watch,
    // the least beyond the walls where none keeps to the map, then the
    // authored pitch, the closest and least slid view. Closer views than the
    // usual one, and steeper ones, come last: they only win where the usual
    // ones cannot keep to the map.
    struct Rank {
        size_t shown;
        float offMap;
        bool onMap;
        size_t core;
        bool operator>(const Rank& o) const {
            const size_t mine = std::min(shown, core), theirs = std::min(o.shown, core);
            if (mine != theirs)
                return mine > theirs;
            if (onMap != o.onMap)
                return onMap;
            if (shown != o.shown)
                return shown > o.shown;
            // A clear gain only, so the framing does not hop between near ties.
            return !onMap && offMap < o.offMap - 0.02f;
        }
    };
    auto rank = [&](const Framing& f) {
        const float off = offMapShare(f, aspect);
        return Rank{shown(f), off, off <= maxOffMap, core};
    };
    Framing best = held({base, nearDistance});
    Rank bestRank = rank(best);
    auto done = [&] { return bestRank.onMap && bestRank.shown == points.size(); };
    std::vector<float> distances;
    for (float d = nearDistance; d <= farDistance + 1e-3f; d += kDistanceStep)
        distances.push_back(d);
    for (float d = nearDistance - kDistanceStep; d >= closestDistance - 1e-3f; d -= kDistanceStep)
        distances.push_back(d);
    for (float tilt = 0; tilt <= maxTilt + 1e-3f && !done(); tilt += kTiltStep) {
        for (float d : distances) {
            for (float slide : kSlides) {
                for (float k : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                    const Framing raw{{base.x + (midX - base.x) * k, 0, base.z + slide}, d, tilt};
                    // Holding to the walls keeps what a framing shows, so one
                    // that shows fewer of the watched than the best cannot
                    // beat it.
                    const size_t before = shown(raw);
                    if (before == 0 || std::min(before, core) < std::min(bestRank.shown, core))
                        continue;
                    const Framing f = held(raw);
                    const Rank r = rank(f);
                    if (r > bestRank) {
                        best = f;
                        bestRank = r;
                    }
                }
            }
            if (done())
                break;
        }
    }
    return best;
}

Vec3 FollowFraming::keepInMap(const Framing& f, float aspect) const {
    const Vec3 look = f.look;
    const float distance = f.distance;
    const float p = (pitch + f.tilt) * kDeg2Rad;
    const float tv = view(f).tanHalfFov;
    // Across: the floor's width at the look point.
    const float w = distance * tv * aspect;
    Vec3 out = look;
    out.x = w < mapHalf ? std::clamp(look.x, -mapHalf + w, mapHalf - w) : 0.0f;
    // Along: where the bottom and top rows of the field meet the floor.
    const float height = distance * std::sin(p);
    const float back = look.z - distance * std::cos(p);
    const float below = p + std::atan((1 - fieldBottom * 2) * tv);
    const float above = p - std::atan((1 - fieldTop * 2) * tv);
    if (above <= 0.01f)
        return out;  // the horizon is on screen: nothing to hold to
    const float bottom = back + height / std::tan(std::min(below, 1.5607f));
    const float top = back + height / std::tan(above);
    if (top - bottom >= 2 * mapHalf)
        out.z = look.z - (top + bottom) * 0.5f;
    else if (bottom < -mapHalf)
        out.z = look.z + (-mapHalf - bottom);
    else if (top > mapHalf)
        out.z = look.z - (top - mapHalf);
    return out;
}

void FollowFraming::onEnable() {
    hasCurrent_ = false;
}

void FollowFraming::onLateUpdate() {
    VirtualCamera* cam = camera.get();
    Transform* player = cam ? cam->follow.get() : nullptr;
    if (!cam || !player)
        return;
    const Vec3 at = player->position();
    const float dt = world().time().deltaTime;
    // A new framing a few times a second is enough for the eye; in between
    // the last one rides along with the player.
    sinceFramed_ += dt;
    if (!hasCurrent_ || sinceFramed_ >= kReframeEvery) {
        enemies_.clear();
        for (Object* e : world().findAllWithTag("Ennemie"))
            enemies_.push_back(e->transform().position());
        const Camera* main = Camera::main(world());
        const float aspect = main ? main->aspect() : 540.0f / 960.0f;
        const Framing f = frame(at, enemies_, aspect);
        targetOffset_ = f.look - at;
        targetDistance_ = f.distance;
        targetTilt_ = f.tilt;
        sinceFramed_ = 0;
    }
    const Framing target{at + targetOffset_, targetDistance_, targetTilt_};
    if (!hasCurrent_ || smoothing <= 0) {
        current_ = target;
        hasCurrent_ = true;
    } else {
        const float k = 1.0f - std::exp(-std::max(dt, 0.0f) / smoothing);
        current_.look = lerp(current_.look, target.look, k);
        current_.distance += (target.distance - current_.distance) * k;
        current_.tilt += (target.tilt - current_.tilt) * k;
    }
    cam->lookAt = player;
    cam->lookAtOffset = current_.look - at;
    cam->followOffset = view(current_).eye - at;
}

}  // namespace sl::game
