// What a player sees of the interface at one moment, checked over the draw
// list the renderer would draw: every control is on the screen and nothing
// else lies over it (or it sits wholly behind a full-screen backdrop, out of
// play), every text fits its box, is large enough to read and is not drawn
// into the letters of another text nor run up against one on its line, and a screen
// meant to be opaque lets nothing of the screens below show through.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/backend/font_atlas.h"
#include "engine/backend/text_layout.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace sl::game::test {

/// A screen meant to hide everything drawn before it, and the objects of
/// other screens meant to stay in sight over it (a coin balance).
struct Opaque {
    std::string screen;
    std::vector<std::string> over = {};
};

class LayoutCheck {
public:
    /// The font the renderer draws with (it falls back to the system's copy).
    static const FontAtlas* font() {
        static std::unique_ptr<FontAtlas> atlas = [] {
            std::string error;
            for (const char* path : {SL_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf",
                                     "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
                if (auto a = FontAtlas::load(path, error))
                    return a;
            }
            return std::unique_ptr<FontAtlas>();
        }();
        return atlas.get();
    }

    /// Checks the interface now; `opaque` names the screens up at this moment
    /// that must hide everything drawn before them.
    static void check(const UiSystem& ui, const std::vector<Opaque>& opaque = {}) {
        const FontAtlas* atlas = font();
        ASSERT_NE(atlas, nullptr) << "DejaVuSans.ttf is needed to measure the texts";
        const Vec2 screen = ui.screenSize();
        const Rect2 whole{0, 0, screen.x, screen.y};
        const std::vector<UiDrawItem> items = ui.drawList();
        ASSERT_FALSE(items.empty());
        int controls = 0;
        std::vector<std::pair<std::size_t, Rect2>> inked;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const UiDrawItem& item = items[i];
            const Object& o = item.graphic->object();
            const Selectable* control = o.getComponent<Selectable>();
            if (control && item.graphic == firstGraphic(o)) {
                ++controls;
                checkControl(items, i, whole);
            }
            if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
                checkText(ui, *atlas, item, *text, whole);
                if (auto ink = inkOf(ui, *atlas, item, *text))
                    inked.emplace_back(i, *ink);
            }
        }
        EXPECT_GT(controls, 0) << "no control on the screen";
        checkTextsApart(items, inked, whole);
        for (const Opaque& screen : opaque)
            checkOpaque(items, screen, whole);
    }

    /// Whether the graphic of the object at `path` is drawn with nothing over
    /// it: what a player must be able to read at this moment.
    static bool inSight(UiSystem& ui, const std::string& path) {
        ui.present();
        const std::vector<UiDrawItem> items = ui.drawList();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Object& o = items[i].graphic->object();
            if (o.path() != path)
                continue;
            if (!drawsSomething(items[i]))
                return false;
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                if (!within(items[j].graphic->object(), o) && drawsSomething(items[j]) &&
                    overlaps(shown(items[i]), shown(items[j])))
                    return false;
            }
            return true;
        }
        return false;
    }

    /// Whether anything of the object at `path` (or below it) is drawn where
    /// a player would see it, covered or not: through a panel's half-clear
    /// backdrop a control still shows.
    static bool drawn(UiSystem& ui, const std::string& path) {
        ui.present();
        for (const UiDrawItem& item : ui.drawList()) {
            const std::string at = item.graphic->object().path();
            if ((at == path || at.starts_with(path + "/")) && drawsSomething(item))
                return true;
        }
        return false;
    }

    /// Every text shown under `path` (a screen drawn over the level being
    /// played) lies on a picture of its own: the floors under the interface
    /// are light in places and dark in others, and a bare text reads on
    /// only some of them.
    static void checkBackedOverField(UiSystem& ui, const std::string& path) {
        const FontAtlas* atlas = font();
        ASSERT_NE(atlas, nullptr) << "DejaVuSans.ttf is needed to measure the texts";
        ui.present();
        const std::vector<UiDrawItem> items = ui.drawList();
        for (std::size_t at = 0; at < items.size(); ++at) {
            const auto* text = dynamic_cast<const Text*>(items[at].graphic);
            const std::string where = items[at].graphic->object().path();
            if (!text || !(where == path || where.starts_with(path + "/")))
                continue;
            const std::optional<Rect2> ink = inkOf(ui, *atlas, items[at], *text);
            if (!ink)
                continue;
            bool backed = false;
            for (std::size_t j = 0; j < at && !backed; ++j) {
                const UiDrawItem& under = items[j];
                backed = !dynamic_cast<const Text*>(under.graphic) &&
                         under.graphic->color.a * under.groupAlpha >= 0.3f &&
                         shown(under).intersection(*ink) == *ink;
            }
            EXPECT_TRUE(backed) << where << " (\"" << text->text
                                << "\") is drawn straight on the field";
        }
    }

private:
    static const Graphic* firstGraphic(const Object& o) { return o.getComponent<Graphic>(); }

    static bool within(const Object& o, const Object& root) {
        for (const Object* p = &o; p; p = p->parent()) {
            if (p == &root)
                return true;
        }
        return false;
    }
    /// Whether a player sees anything of the item.
    static bool drawsSomething(const UiDrawItem& item) {
        if (item.graphic->color.a * item.groupAlpha < 0.02f)
            return false;
        if (const auto* text = dynamic_cast<const Text*>(item.graphic))
            return !text->text.empty();
        return true;
    }
    static Rect2 shown(const UiDrawItem& item) {
        return item.clipped ? item.screenRect.intersection(item.clip) : item.screenRect;
    }
    static bool fills(const UiDrawItem& item, const Rect2& whole) {
        const Rect2& r = item.screenRect;
        const float slack = 0.5f;
        return !item.clipped && r.x <= slack && r.y <= slack &&
               r.x + r.width >= whole.width - slack && r.y + r.height >= whole.height - slack;
    }
    static bool overlaps(const Rect2& a, const Rect2& b) {
        const Rect2 c = a.intersection(b);
        return c.width > 0.5f && c.height > 0.5f;
    }
    static bool inside(const Rect2& r, const Rect2& whole) {
        const float slack = 0.5f;
        return r.x >= -slack && r.y >= -slack && r.x + r.width <= whole.width + slack &&
               r.y + r.height <= whole.height + slack;
    }

    static void checkControl(const std::vector<UiDrawItem>& items, std::size_t at,
                             const Rect2& whole) {
        const UiDrawItem& item = items[at];
        const Object& o = item.graphic->object();
        const std::string path = o.path();
        const Rect2 r = shown(item);
        // Scrolled out of its list's view: not shown, nothing to check.
        if (item.clipped && (r.width <= 0.5f || r.height <= 0.5f))
            return;
        std::vector<std::string> over;
        for (std::size_t j = at + 1; j < items.size(); ++j) {
            const UiDrawItem& other = items[j];
            const Object& oo = other.graphic->object();
            if (within(oo, o) || !overlaps(r, shown(other)))
                continue;
            if (other.hittable && fills(other, whole))
                return;  // behind a screen: out of play
            if (other.hittable || drawsSomething(other))
                over.push_back(oo.path());
        }
        if (!item.clipped) {
            EXPECT_TRUE(inside(r, whole)) << path << " is cut off by the screen's edge";
        }
        for (const std::string& top : over)
            ADD_FAILURE() << path << " is covered by " << top;
    }

    static void checkText(const UiSystem& ui, const FontAtlas& atlas, const UiDrawItem& item,
                          const Text& text, const Rect2& whole) {
        if (text.text.empty())
            return;
        const std::string path = text.object().path();
        const Rect2& box = item.screenRect;
        const float pixels = static_cast<float>(text.fontSize) * ui.scaleFactorOf(text.object());
        // 12 pixels: the smallest common interface text.
        EXPECT_GE(pixels, 12) << path << " is too small to read";
        if (!item.clipped) {
            EXPECT_TRUE(inside(box, whole)) << path << " is cut off by the screen's edge";
        }
        const TextLayout laid = layoutText(atlas, text.text, box, pixels, text.alignment);
        const float height =
            atlas.lineHeight() * pixels / FontAtlas::kBakeSize * static_cast<float>(laid.lines);
        EXPECT_LE(laid.width, box.width + 1)
            << path << " (\"" << text.text << "\") runs off the sides of its box";
        EXPECT_LE(height, box.height + 1)
            << path << " (\"" << text.text << "\") runs off the top and bottom of its box";
    }

    /// Where the letters of a text that shows are drawn, as the painter lays
    /// them out; none for a text that draws nothing.
    static std::optional<Rect2> inkOf(const UiSystem& ui, const FontAtlas& atlas,
                                      const UiDrawItem& item, const Text& text) {
        if (!drawsSomething(item))
            return std::nullopt;
        const float pixels = static_cast<float>(text.fontSize) * ui.scaleFactorOf(text.object());
        const TextLayout laid =
            layoutText(atlas, text.text, item.screenRect, pixels, text.alignment);
        if (laid.quads.empty())
            return std::nullopt;
        // A glyph's box holds its distance field's padding around the letter.
        const float pad = static_cast<float>(FontAtlas::kPadding) * pixels / FontAtlas::kBakeSize;
        float x0 = laid.quads[0].x0 + pad, y0 = laid.quads[0].y0 + pad;
        float x1 = laid.quads[0].x1 - pad, y1 = laid.quads[0].y1 - pad;
        for (const GlyphQuad& q : laid.quads) {
            x0 = std::min(x0, q.x0 + pad);
            y0 = std::min(y0, q.y0 + pad);
            x1 = std::max(x1, q.x1 - pad);
            y1 = std::max(y1, q.y1 - pad);
        }
        Rect2 ink{x0, y0, x1 - x0, y1 - y0};
        return item.clipped ? ink.intersection(item.clip) : ink;
    }

    /// Two texts whose letters run into each other read as neither. A text
    /// with a picture drawn over the whole of its letters that lets at most a
    /// tenth of it through (a screen or a bar over it) is out of sight and not
    /// counted.
    static void checkTextsApart(const std::vector<UiDrawItem>& items,
                                const std::vector<std::pair<std::size_t, Rect2>>& inked,
                                const Rect2& whole) {
        auto covered = [&](std::size_t at, const Rect2& ink) {
            for (std::size_t j = at + 1; j < items.size(); ++j) {
                const UiDrawItem& other = items[j];
                if (dynamic_cast<const Text*>(other.graphic) ||
                    other.graphic->color.a * other.groupAlpha < 0.9f)
                    continue;
                if (shown(other).intersection(ink) == ink)
                    return true;
            }
            return false;
        };
        // A box over a text that is nearly, not wholly, opaque leaves the
        // text ghosting through it (a screen's dimmed backdrop, a tinted box,
        // lets what is under it show on purpose).
        auto ghosting = [&](std::size_t at, const Rect2& ink) -> const UiDrawItem* {
            for (std::size_t j = at + 1; j < items.size(); ++j) {
                const UiDrawItem& other = items[j];
                const float alpha = other.graphic->color.a * other.groupAlpha;
                if (!dynamic_cast<const Text*>(other.graphic) && alpha >= 0.9f && alpha < 0.999f &&
                    !fills(other, whole) && overlaps(shown(other), ink) &&
                    !within(items[at].graphic->object(), other.graphic->object()))
                    return &other;
            }
            return nullptr;
        };
        for (const auto& [at, ink] : inked) {
            if (const UiDrawItem* over = ghosting(at, ink))
                ADD_FAILURE() << items[at].graphic->object().path() << " shows through "
                              << over->graphic->object().path();
        }
        for (std::size_t a = 0; a < inked.size(); ++a) {
            for (std::size_t b = a + 1; b < inked.size(); ++b) {
                const auto& [i, inkA] = inked[a];
                const auto& [j, inkB] = inked[b];
                if (covered(i, inkA) || covered(j, inkB))
                    continue;
                if (overlaps(inkA, inkB)) {
                    ADD_FAILURE() << items[i].graphic->object().path() << " and "
                                  << items[j].graphic->object().path()
                                  << " are drawn over each other";
                } else if (runTogether(inkA, inkB) &&
                           !joined(inkA.x < inkB.x ? items[i] : items[j],
                                   inkA.x < inkB.x ? items[j] : items[i])) {
                    ADD_FAILURE() << items[i].graphic->object().path() << " and "
                                  << items[j].graphic->object().path()
                                  << " run together on one line, read as one text";
                }
            }
        }
    }

    /// Two texts side by side on one line with less than a narrow letter's
    /// width between them ("Videos to go:2").
    static bool runTogether(const Rect2& a, const Rect2& b) {
        const float top = std::max(a.y, b.y);
        const float bottom = std::min(a.y + a.height, b.y + b.height);
        const float lower = std::min(a.height, b.height);
        if (bottom - top < 0.5f * lower)
            return false;
        const float gap = std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
        return gap >= 0 && gap < 0.25f * lower;
    }

    /// A pair laid out to read as one, joined by a slash ("3" "/5").
    static bool joined(const UiDrawItem& left, const UiDrawItem& right) {
        const std::string& a = static_cast<const Text*>(left.graphic)->text;
        const std::string& b = static_cast<const Text*>(right.graphic)->text;
        return a.ends_with('/') || b.starts_with('/');
    }

    static void checkOpaque(const std::vector<UiDrawItem>& items, const Opaque& screen,
                            const Rect2& whole) {
        const std::string& path = screen.screen;
        SCOPED_TRACE("opaque screen " + path);
        std::size_t at = items.size();
        for (std::size_t i = 0; i < items.size() && at == items.size(); ++i) {
            if (items[i].graphic->object().path() == path)
                at = i;
        }
        ASSERT_LT(at, items.size()) << path << " is not up";
        const UiDrawItem& backdrop = items[at];
        EXPECT_TRUE(fills(backdrop, whole)) << "its backdrop does not fill the screen";
        EXPECT_GE(backdrop.graphic->color.a * backdrop.groupAlpha, 0.999f)
            << "the screens below show through its backdrop";
        const Object& root = backdrop.graphic->object();
        for (std::size_t j = at + 1; j < items.size(); ++j) {
            const Object& o = items[j].graphic->object();
            if (within(o, root) || !drawsSomething(items[j]))
                continue;
            const std::string other = o.path();
            const bool meant = std::any_of(
                screen.over.begin(), screen.over.end(),
                [&](const std::string& p) { return other == p || other.starts_with(p + "/"); });
            if (!meant)
                ADD_FAILURE() << other << " of another screen shows over it";
        }
    }
};

}  // namespace sl::game::test
