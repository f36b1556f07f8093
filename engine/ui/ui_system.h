// The interface system: the screen size, the canvases and their draw order,
// hit testing, and pointer routing. Every pointer event enters here (from the
// window backend or from automation) and reaches the components that take the
// pointer; observers (the input system) see every event after it is routed.
//
// Screen coordinates are pixels with the origin at the bottom left, y up.
// Draw order: canvases by sort order (then scene order), and within a canvas
// depth-first scene order, so later siblings and children lie on top. The hit
// test takes the top-most graphic that is a raycast target, on a live canvas
// that raycasts, not under a canvas group that stops raycasts; the press then
// goes to the nearest live pointer target on that graphic's object or above.
// Anything on top therefore blocks what lies beneath, even without a button.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world_system.h"
#include "engine/math/vec2.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/rect2.h"
#include "engine/ui/ui_frame.h"

namespace sl {

class World;
class Object;
class Component;
class Canvas;
class Graphic;
class Selectable;
class UiRect;

/// The outcome of an automation request: ok, or the reason it was refused.
struct [[nodiscard]] UiResult {
    bool ok = true;
    std::string error;

    static UiResult success() { return {}; }
    static UiResult fail(std::string reason) { return {false, std::move(reason)}; }
    explicit operator bool() const { return ok; }
};

/// One graphic to draw, in back-to-front order.
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    Rect2 screenRect;
    /// Combined alpha of the canvas groups above.
    float groupAlpha = 1;
    /// Takes the pointer (raycast target, canvas raycasts, groups allow).
    bool hittable = false;
    /// Under a RectMask: drawn and hit only inside `clip` (screen pixels), the
    /// overlap of every mask above it.
    bool clipped = false;
    Rect2 clip;
    /// Whether the point is on the item: in its rectangle and in its clip.
    bool covers(Vec2 p) const { return screenRect.contains(p) && (!clipped || clip.contains(p)); }
};

enum class PointerPhase { Down, Move, Up };

class UiSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Ui; }
    /// The primary pointer: the mouse, or the first finger.
    static constexpr int kPrimaryPointer = 0;

    explicit UiSystem(World& world);

    World& world() const { return world_; }

    // --- Screen ---
    /// The screen (window) size in pixels; 540 x 960 until the backend sets it.
    Vec2 screenSize() const { return screen_; }
    /// Sizes below one pixel count as one pixel.
    void setScreenSize(Vec2 size);
    /// Movement (pixels) after which a press becomes a drag.
    float dragThreshold = 10;

    // --- Canvases and layout ---
    // Canvases join when enabled and leave when disabled.
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void addSelectable(Selectable& s);
    void removeSelectable(Selectable& s);

    /// The top-most object with a canvas above `o` (or `o`), if its canvas
    /// is live; null otherwise.
    Canvas* rootCanvasOf(const Object& o) const;
    /// Screen pixels per canvas unit for the canvas `o` is on; 1 off canvas.
    float scaleFactorOf(const Object& o) const;
    /// Where `o` lies in its root canvas's units; none when `o` is inactive,
    /// not under a live root canvas, or under a disabled nested canvas.
    std::optional<UiFrame> frameOf(const Object& o) const;
    /// The same in screen pixels.
    std::optional<Rect2> screenRect(const Object& o) const;
    /// Moves `r` by `canvasDelta` canvas units (in its parent's units, so
    /// scaled parents are accounted for).
    void moveInCanvas(UiRect& r, Vec2 canvasDelta) const;

    /// Every live graphic on a live canvas, back to front.
    std::vector<UiDrawItem> drawList() const;
    /// The top-most graphic that takes the pointer at a screen point, or null.
    const Graphic* raycast(Vec2 screenPoint) const;
    /// The nearest live pointer target on `from` or above it that takes
    /// presses (or drags), or null.
    static Component* findHandler(const Object* from, bool drag);

    // --- Pointer routing ---
    /// A pointer went down, moved or went up. A second down of a pointer that
    /// is already down releases it first.
    void pointerDown(Vec2 position, int pointerId = kPrimaryPointer);
    void pointerMove(Vec2 position, int pointerId = kPrimaryPointer);
    void pointerUp(Vec2 position, int pointerId = kPrimaryPointer);
    /// The mouse wheel turned `steps` (x to the right, y away from the user)
    /// over `position`: the nearest live wheel taker on the hit object or
    /// above it gets it. False when nothing took it.
    bool scroll(Vec2 position, Vec2 steps);
    bool pointerHeld(int pointerId = kPrimaryPointer) const;

    using PointerObserver = std::function<void(PointerPhase, int pointerId, Vec2 position)>;
    /// Sees every pointer event after it has been routed.
    int addPointerObserver(PointerObserver observer);
    void removePointerObserver(int id);

    // --- Automation (the script's tap and slide) ---
    /// Taps the object as a finger would: down and up at the centre of its
    /// rectangle through the same routing. Refused, without any event, when
    /// the object is inactive, its button or toggle is disabled or not
    /// interactable (itself or by a canvas group), it has no area on the
    /// screen or lies off it, or the top-most thing at its centre is not it
    /// (covered by another graphic, or it takes no raycasts). An object
    /// without a button is tapped when the hit lands on it or below it.
    UiResult tapObject(Object& object);
    /// The first live, interactable button (click) or toggle (value change)
    /// in scene order with an authored call to `method` of component type
    /// `typeName` (and with the argument `arg`, when given).
    Selectable* findBoundButton(std::string_view typeName, std::string_view method,
                                std::optional<std::string_view> arg = std::nullopt) const;
    std::vector<Selectable*> findBoundButtons(std::string_view typeName, std::string_view method,
                                              std::optional<std::string_view> arg) const;
    /// Taps the first bound button that the tap reaches; when none does, the
    /// first refusal (or "no active, interactable button ...").
    UiResult tapBound(std::string_view typeName, std::string_view method,
                      std::optional<std::string_view> arg = std::nullopt);
    /// Sets the slider on `object` as a user would: refused like a tap when
    /// it is inactive, not interactable or covered; the value is clamped and
    /// rounded by the slider, and its listeners run only if it changes.
    UiResult slide(Object& object, float value);

    /// Lays the state tints on the buttons' graphics before drawing.
    void present() override;

private:
    struct Pointer {
        Vec2 position;
        Vec2 pressPosition;
        Ref<Component> press;
        Ref<Component> drag;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    std::vector<Canvas*> orderedRoots() const;
    /// The clip an object's graphics get: none, or the overlap of the masks.
    struct Clip {
        bool on = false;
        Rect2 rect;
    };
    void collect(const Object& o, const UiFrame& parentFrame, UiGroupState group, Clip clip,
                 bool isRoot, const Canvas& canvas, float scale,
                 std::vector<UiDrawItem>& out) const;
    PointerEvent event(int id, const Pointer& p, Vec2 delta);
    void notify(PointerPhase phase, int id, Vec2 position);
    UiResult reachable(Object& object, Component* handler, Vec2& centre) const;

    World& world_;
    Vec2 screen_{540, 960};
    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::map<int, Pointer> pointers_;
    std::vector<std::pair<int, PointerObserver>> observers_;
    int nextObserver_ = 0;
};

/// The world's interface system, added on first use.
UiSystem& ensureUiSystem(World& world);

}  // namespace sl
