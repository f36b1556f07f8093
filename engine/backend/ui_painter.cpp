// Interface geometry: pictures (plain, sliced, filled, aspect-kept), raw
// pictures with their texture rectangle, and text.
#include "engine/backend/ui_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/backend/font_atlas.h"
#include "engine/backend/text_layout.h"
#include "engine/backend/ui_fill.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace sl {

namespace {

/// The largest rectangle of the aspect `w / h` centred in `r`.
Rect2 fitAspect(Rect2 r, float w, float h) {
    // The negated test turns away NaN as well as zero sizes, so the divisions below never see
    // them; the rectangle then comes back unchanged.
    if (!(w > 0 && h > 0) || r.empty())
        return r;
    float aspect = w / h;
    // The rectangle is wider than the picture: full height, bars left and right. A 50 x 50 picture
    // in a 200 x 100 rectangle has aspect 1, and 2 > 1, so it is 100 wide and starts 50 further
    // right.
    if (r.width / r.height > aspect) {
        float nw = r.height * aspect;
        return {r.x + (r.width - nw) / 2, r.y, nw, r.height};
    }
    float nh = r.width / aspect;
    return {r.x, r.y + (r.height - nh) / 2, r.width, nh};
}

}  // namespace

// Sets out_, clipped_ and clip_, which use() and vertex() read, so the helpers work only while
// this runs. Vertices are appended in item order, which is what puts later items over earlier
// ones.
void UiPainter::paint(const UiSystem& ui, const std::vector<UiDrawItem>& items, UiGeometry& out) {
    out.clear();
    out_ = &out;
    for (const UiDrawItem& item : items) {
        if (!item.graphic || item.screenRect.empty())
            continue;
        Color c = item.graphic->drawColor(item.groupAlpha);
        // Written as a negation so that a NaN alpha is skipped along with an invisible one.
        if (!(c.a > 0.001f))
            continue;
        // Wholly outside its mask: nothing to draw.
        if (item.clipped && item.clip.intersection(item.screenRect).empty())
            continue;
        clipped_ = item.clipped;
        // An unclipped item gets the default rectangle, not the last item's clip: use() compares
        // clip_ too, and a leftover would split batches for nothing.
        clip_ = item.clipped ? item.clip : Rect2{};
        if (const auto* img = dynamic_cast<const Image*>(item.graphic))
            image(ui, *img, item, c);
        else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic))
            rawImage(*raw, item.screenRect, c);
        else if (const auto* txt = dynamic_cast<const Text*>(item.graphic))
            text(ui, *txt, item.screenRect, c);
    }
    // A batch is opened before it is known whether triangles follow, and a fill of amount 0 adds
    // none. use() recycles an empty last batch, so only the final one can still be empty here.
    std::erase_if(out.batches, [](const UiBatch& b) { return b.count == 0; });
    out_ = nullptr;
}

void UiPainter::use(uint32_t texture, bool distanceField) {
    auto& batches = out_->batches;
    // Only the last batch may be continued, since joining an earlier one would change the drawing
    // order: textures A, A, B, A make three batches, not two.
    if (!batches.empty() && batches.back().texture == texture &&
        batches.back().distanceField == distanceField && batches.back().clipped == clipped_ &&
        batches.back().clip == clip_)
        return;
    // Nothing was drawn since this batch was opened, so it can be relabelled in place and its
    // first vertex is still right.
    if (!batches.empty() && batches.back().count == 0) {
        batches.back() = {texture, distanceField, batches.back().first, 0, clipped_, clip_};
        return;
    }
    // Starts where the vertices end now; vertex() then raises the count, so the ranges follow one
    // another without gaps.
    batches.push_back(
        {texture, distanceField, static_cast<uint32_t>(out_->vertices.size()), 0, clipped_, clip_});
}

// Needs a use() before it in the same paint: the count goes to the last batch, and there must be
// one.
void UiPainter::vertex(float x, float y, float u, float v, Color c) {
    out_->vertices.push_back({x, y, u, v, c.r, c.g, c.b, c.a});
    ++out_->batches.back().count;
}

// Two triangles sharing the diagonal from bottom left to top right, both counter-clockwise with y
// up. There are no indices, so two corners are written twice.
void UiPainter::quad(Rect2 r, float u0, float v0, float u1, float v1, Color c) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    vertex(x0, y0, u0, v0, c);
    vertex(x1, y0, u1, v0, c);
    vertex(x1, y1, u1, v1, c);
    vertex(x0, y0, u0, v0, c);
    vertex(x1, y1, u1, v1, c);
    vertex(x0, y1, u0, v1, c);
}

void UiPainter::image(const UiSystem& ui, const Image& img, const UiDrawItem& item, Color c) {
    Rect2 r = item.screenRect;
    std::optional<UiTexture> tex;
    if (const Sprite* s = img.sprite.get())
        tex = res_.spriteTexture(*s);
    if (!tex) {
        // Without a texture every vertex samples the middle of the white one, which leaves just
        // the tint.
        use(res_.whiteTexture(), false);
        if (img.type == ImageType::Filled) {
            std::vector<Vec2> poly =
                fillPolygon(r, img.fillMethod, img.fillOrigin, img.fillClockwise, img.fillAmount());
            // A fan around the first point: n points give n - 2 triangles. Adding to i instead of
            // subtracting from size() keeps an empty polygon from wrapping around.
            for (size_t i = 1; i + 1 < poly.size(); ++i) {
                vertex(poly[0].x, poly[0].y, 0.5f, 0.5f, c);
                vertex(poly[i].x, poly[i].y, 0.5f, 0.5f, c);
                vertex(poly[i + 1].x, poly[i + 1].y, 0.5f, 0.5f, c);
            }
        } else {
            quad(r, 0.5f, 0.5f, 0.5f, 0.5f, c);
        }
        return;
    }
    use(tex->id, false);
    const bool hasBorder =
        tex->border[0] > 0 || tex->border[1] > 0 || tex->border[2] > 0 || tex->border[3] > 0;
    // Comes before the aspect fit, so a sliced picture always takes the whole rectangle. Without
    // borders it falls through and is drawn as a plain one.
    if (img.type == ImageType::Sliced && hasBorder) {
        sliced(r, *tex, ui.scaleFactorOf(img.object()), c);
        return;
    }
    if (img.preserveAspect)
        r = fitAspect(r, static_cast<float>(tex->width), static_cast<float>(tex->height));
    // The fill cuts the already fitted rectangle, so the amount is a share of the picture and not
    // of the bars beside it.
    if (img.type == ImageType::Filled) {
        std::vector<Vec2> poly =
            fillPolygon(r, img.fillMethod, img.fillOrigin, img.fillClockwise, img.fillAmount());
        // Coordinates follow the position in the rectangle, so a fill uncovers the picture instead
        // of squeezing it: a left bar at 0.5 ends at u = 0.5.
        auto uvOf = [&](Vec2 p) { return Vec2{(p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height}; };
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            for (Vec2 p : {poly[0], poly[i], poly[i + 1]}) {
                Vec2 uv = uvOf(p);
                vertex(p.x, p.y, uv.x, uv.y, c);
            }
        }
        return;
    }
    quad(r, 0, 1, 1, 0, c);
}

void UiPainter::sliced(Rect2 r, const UiTexture& t, float pixelsPerTexel, Color c) {
    // Borders keep their size (one canvas unit a texel); when the rectangle
    // is smaller than both borders together they shrink in proportion.
    float l = t.border[0] * pixelsPerTexel, b = t.border[1] * pixelsPerTexel;
    float rr = t.border[2] * pixelsPerTexel, tp = t.border[3] * pixelsPerTexel;
    // Borders of 30 and 10 pixels in a width of 20 give k = 0.5, so they become 15 and 5 and the
    // middle column has no width.
    if (l + rr > r.width && l + rr > 0) {
        float k = r.width / (l + rr);
        l *= k;
        rr *= k;
    }
    if (b + tp > r.height && b + tp > 0) {
        float k = r.height / (b + tp);
        b *= k;
        tp *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - tp, r.y + r.height};
    const float w = static_cast<float>(std::max(t.width, 1)),
                h = static_cast<float>(std::max(t.height, 1));
    const float us[4] = {0, t.border[0] / w, 1 - t.border[2] / w, 1};
    // Texture rows run top down: the bottom of the picture is v = 1.
    const float vs[4] = {1, 1 - t.border[1] / h, t.border[3] / h, 0};
    // A middle drawn smaller than its texels would be minified, and the
    // sampler's blur would bring the picture's edges into it as a seam: it
    // takes only as many texels as it has pixels, from the middle's centre.
    auto middleOf = [pixelsPerTexel](const float* c, float pixels, float texels) {
        // The range may run downwards, as v does; the size is taken without sign and the half
        // range with it, so the direction survives.
        std::array<float, 2> m{c[1], c[2]};
        // The pixels the middle would cover at its own scale. With 64 texels, borders of 16 and
        // scale 1 that is 32; drawn 8 pixels wide, it takes u from 0.4375 to 0.5625, which is 8
        // texels.
        const float have = std::fabs(c[2] - c[1]) * texels * pixelsPerTexel;
        if (have > pixels && have > 0) {
            const float mid = (c[1] + c[2]) * 0.5f, half = (c[2] - c[1]) * 0.5f * pixels / have;
            m = {mid - half, mid + half};
        }
        return m;
    };
    const std::array<float, 2> mu = middleOf(us, xs[2] - xs[1], w);
    const std::array<float, 2> mv = middleOf(vs, ys[2] - ys[1], h);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Rect2 cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (cell.empty())
                continue;
            // Only the middle column and row use the trimmed range; the borders keep their full
            // texels.
            const float u0 = i == 1 ? mu[0] : us[i], u1 = i == 1 ? mu[1] : us[i + 1];
            const float v0 = j == 1 ? mv[0] : vs[j], v1 = j == 1 ? mv[1] : vs[j + 1];
            quad(cell, u0, v0, u1, v1, c);
        }
    }
}

void UiPainter::rawImage(const RawImage& img, Rect2 r, Color c) {
    std::optional<UiTexture> tex;
    if (!img.texture.empty())
        tex = res_.namedTexture(img.texture);
    if (!tex) {
        use(res_.whiteTexture(), false);
        quad(r, 0.5f, 0.5f, 0.5f, 0.5f, c);
        return;
    }
    use(tex->id, false);
    // uvRect is measured from the picture's bottom left.
    const Rect2& uv = img.uvRect;
    // The flip swaps the ends: a uvRect with y 0.5 and height 0.5 gives v = 0.5 at the bottom and
    // 0 at the top, the picture's upper half.
    quad(r, uv.x, 1 - uv.y, uv.x + uv.width, 1 - (uv.y + uv.height), c);
}

void UiPainter::text(const UiSystem& ui, const Text& t, Rect2 r, Color c) {
    if (t.text.empty() || t.fontSize <= 0)
        return;
    std::optional<UiResources::Font> font = res_.font(t.font);
    if (!font || !font->atlas)
        return;
    float scale = ui.scaleFactorOf(t.object());
    // Only the vertical scale counts, because the layout takes its size as the height of a line.
    if (auto frame = ui.frameOf(t.object()))
        scale *= frame->scale.y;
    if (!(scale > 0))
        return;
    TextLayout layout =
        layoutText(*font->atlas, t.text, r, static_cast<float>(t.fontSize) * scale, t.alignment);
    if (layout.quads.empty())
        return;
    use(font->texture, true);
    // Atlas v runs down while the screen's y runs up, so the glyph's v1 belongs to its bottom
    // edge.
    for (const GlyphQuad& q : layout.quads)
        quad({q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0}, q.u0, q.v1, q.u1, q.v0, c);
}

}  // namespace sl
