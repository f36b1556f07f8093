// Bounds and sanity checks of a TrueType file, table by table, in the order
// stb_truetype reads them.
#include "engine/backend/font_check.h"

#include <vector>

namespace sl {

namespace {

// Decides whether a font's bytes hold together well enough to be baked, and returns the first
// reason against it or nothing. The run goes from the table directory to the required tables, the
// glyph counts, the glyph locations, the character maps and last the outlines; the order matters,
// since each stage reads fields or uses counts that an earlier one has proven. Outlines take two
// passes: the first records every glyph's points and components, the second follows the
// components. Reads themselves are unchecked, so a range test must come before them.
constexpr std::uint32_t tag(const char (&t)[5]) {
    return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
           std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint32_t(std::uint8_t(t[3]));
}

/// Outline points and component nesting the baking can afford per glyph.
constexpr std::uint32_t kMaxPoints = 4096;
// The glyph itself is at depth 0, so depth 8 is the deepest accepted.
constexpr int kMaxNesting = 8;
// Counts the glyph itself and every use of a component, so a part placed twice counts twice.
constexpr std::uint32_t kMaxParts = 256;

// Offsets and lengths are 32-bit in the file but held in 64 bits, so adding them cannot wrap.
// found tells an absent table from one of length zero.
struct Table {
    std::uint64_t offset = 0, length = 0;
    bool found = false;
};

// Reads big-endian values at byte positions in the file. Only has() looks at the bounds; the other
// reads rely on the caller having asked it, or on a table length already checked.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : b_(bytes) {}
    std::uint64_t size() const { return b_.size(); }
    /// Whether `count` bytes from `at` lie in the file.
    bool has(std::uint64_t at, std::uint64_t count) const {
        // Written as a subtraction so that a huge count cannot wrap the sum. In a 12-byte file, 2
        // bytes from 10 fit and 3 do not; zero bytes at the very end are accepted.
        return at <= b_.size() && count <= b_.size() - at;
    }
    std::uint8_t u8(std::uint64_t at) const { return b_[at]; }
    std::uint16_t u16(std::uint64_t at) const {
        return static_cast<std::uint16_t>(b_[at] << 8 | b_[at + 1]);
    }
    std::int16_t s16(std::uint64_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::uint64_t at) const { return std::uint32_t(u16(at)) << 16 | u16(at + 2); }

private:
    std::span<const std::uint8_t> b_;
};

class Checker {
public:
    explicit Checker(std::span<const std::uint8_t> ttf) : r_(ttf) {}

    std::optional<std::string> run() {
        if (!r_.has(0, 12))
            return "shorter than a font header";
        const std::uint32_t version = r_.u32(0);
        if (version == tag("ttcf"))
            return "a font collection, not one font";
        if (version == tag("OTTO"))
            return "CFF outlines are not read (TrueType outlines only)";
        if (version != 0x00010000 && version != tag("true"))
            return "not a TrueType font";
        const std::uint16_t tables = r_.u16(4);
        // Each directory record takes 16 bytes after the 12-byte header, so 10 tables need 172
        // bytes.
        if (!r_.has(12, std::uint64_t{16} * tables))
            return "the table directory runs past the end of the file (" +
                   std::to_string(r_.size()) + " bytes)";
        for (std::uint16_t i = 0; i < tables; ++i) {
            const std::uint64_t rec = 12 + std::uint64_t{16} * i;
            // A record holds the tag, a checksum that is not verified, the offset and the length.
            // The range test applies to every listed table, including those the baking does not
            // use.
            Table t{r_.u32(rec + 8), r_.u32(rec + 12), true};
            if (!r_.has(t.offset, t.length))
                return "table " + name(r_.u32(rec)) + " runs past the end of the file (" +
                       std::to_string(r_.size()) + " bytes)";
            // The first of a tag is the one read.
            Table* slot = slotOf(r_.u32(rec));
            if (slot && !slot->found)
                *slot = t;
        }
        // Must come before the checks below: they read fixed fields of these tables without asking
        // has() again.
        for (const Required& t : kRequired) {
            if (auto e = require(this->*t.slot, t.name, t.least))
                return e;
        }
        // Sets numGlyphs_, which sizes the location check; that in turn fills glyphStart_, which
        // checkGlyphs walks.
        if (auto e = checkMetrics())
            return e;
        if (auto e = checkLoca())
            return e;
        if (auto e = checkCmap())
            return e;
        return checkGlyphs();
    }

private:
    // Spells a tag from its highest byte down for messages. Bytes outside printable ASCII become
    // '?', so a damaged directory still gives a readable line.
    static std::string name(std::uint32_t t) {
        std::string s;
        for (int shift = 24; shift >= 0; shift -= 8) {
            const char c = static_cast<char>((t >> shift) & 0xFF);
            s += c >= 0x20 && c < 0x7F ? c : '?';
        }
        return "'" + s + "'";
    }
    // Null for tags outside kRequired; run() then ignores that table once its range is checked.
    Table* slotOf(std::uint32_t t) {
        for (const Required& r : kRequired) {
            if (t == tag(r.name))
                return &(this->*r.slot);
        }
        return nullptr;
    }
    static std::optional<std::string> require(const Table& t, const char* what,
                                              std::uint64_t least) {
        if (!t.found)
            return std::string("no '") + what + "' table";
        if (t.length < least)
            return std::string("table '") + what + "' is cut short (" + std::to_string(t.length) +
                   " bytes)";
        return std::nullopt;
    }

    std::optional<std::string> checkMetrics() {
        // These fixed reads stay within the least lengths in kRequired: maxp is read up to byte 6,
        // hhea up to 36 and head up to 52.
        numGlyphs_ = r_.u16(maxp_.offset + 4);
        longMetrics_ = r_.u16(hhea_.offset + 34);
        locaLong_ = r_.s16(head_.offset + 50);
        const int ascent = r_.s16(hhea_.offset + 4);
        const int descent = r_.s16(hhea_.offset + 6);
        // Descent is normally negative, so 800 and -200 give 1000 units.
        height_ = ascent - descent;
        // The baking scales by the line height: too small a one makes glyphs
        // of any size.
        if (height_ < 16)
            return "a line height of " + std::to_string(height_) + " units";
        // longMetrics_ may not exceed numGlyphs_, or the subtraction below would wrap.
        if (numGlyphs_ == 0 || longMetrics_ == 0 || longMetrics_ > numGlyphs_)
            return "glyph counts that do not agree (" + std::to_string(numGlyphs_) + " glyphs, " +
                   std::to_string(longMetrics_) + " metrics)";
        // The first longMetrics_ glyphs have 4 bytes each (advance and bearing), the rest only a
        // 2-byte bearing: 10 glyphs with 4 long metrics need 16 + 12 = 28 bytes.
        const std::uint64_t metrics =
            std::uint64_t{4} * longMetrics_ + std::uint64_t{2} * (numGlyphs_ - longMetrics_);
        if (hmtx_.length < metrics)
            return "table 'hmtx' is cut short (" + std::to_string(hmtx_.length) + " bytes)";
        return std::nullopt;
    }

    std::optional<std::string> checkLoca() {
        if (locaLong_ != 0 && locaLong_ != 1)
            return "an unknown glyph location format";
        const std::uint64_t entry = locaLong_ ? 4 : 2;
        // There is one entry more than there are glyphs, because a glyph's end is the start of the
        // next.
        if (loca_.length < entry * (std::uint64_t{numGlyphs_} + 1))
            return "table 'loca' is cut short (" + std::to_string(loca_.length) + " bytes)";
        glyphStart_.resize(std::size_t{numGlyphs_} + 1);
        for (std::uint32_t i = 0; i <= numGlyphs_; ++i) {
            const std::uint64_t at = loca_.offset + entry * i;
            // The short format stores half the offset, so an entry of 100 means byte 200.
            glyphStart_[i] = locaLong_ ? r_.u32(at) : std::uint64_t{r_.u16(at)} * 2;
            // Starts may repeat, which marks an empty glyph, but never go down; checkGlyphs can
            // therefore subtract neighbours without wrapping, and each glyph ends inside 'glyf'.
            if (glyphStart_[i] > glyf_.length || (i > 0 && glyphStart_[i] < glyphStart_[i - 1]))
                return "glyph " + std::to_string(i) + " lies outside table 'glyf'";
        }
        return std::nullopt;
    }

    std::optional<std::string> checkCmap() {
        const std::uint16_t count = r_.u16(cmap_.offset + 2);
        if (cmap_.length < 4 + std::uint64_t{8} * count)
            return "table 'cmap' is cut short (" + std::to_string(cmap_.length) + " bytes)";
        bool any = false;
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint64_t rec = cmap_.offset + 4 + std::uint64_t{8} * i;
            const std::uint16_t platform = r_.u16(rec), encoding = r_.u16(rec + 2);
            // The subtables the baking may pick: Unicode, or Windows Unicode.
            if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))))
                continue;
            any = true;
            // Every subtable that qualifies is checked, not just the first, so the result does not
            // depend on which of them the baking picks.
            if (auto e = checkSubtable(cmap_.offset + r_.u32(rec + 4)))
                return e;
        }
        if (!any)
            return "no Unicode character map";
        return std::nullopt;
    }

    std::optional<std::string> checkSubtable(std::uint64_t at) {
        const std::string cut = "a character map runs past the end of the file";
        // Subtables are measured against the end of the file, not the end of 'cmap'. The format
        // number alone needs 2 bytes; each case then asks for its own header.
        if (!r_.has(at, 2))
            return cut;
        switch (r_.u16(at)) {
            case 0: {
                if (!r_.has(at, 4))
                    return cut;
                // The stated length includes the 6-byte header, so a smaller value contradicts
                // itself and is refused.
                const std::uint16_t bytes = r_.u16(at + 2);
                return bytes >= 6 && r_.has(at, bytes) ? std::nullopt : std::optional(cut);
            }
            case 2:
                return std::nullopt;  // not read: every character maps to nothing
            case 6:
                // A 10-byte header whose last field counts the 2-byte glyph entries after it. The
                // header test runs first, so the count can be read.
                if (!r_.has(at, 10) || !r_.has(at + 10, std::uint64_t{2} * r_.u16(at + 8)))
                    return cut;
                return std::nullopt;
            case 4:
                return checkSegments(at);
            case 12:
            case 13:
                // Groups take 12 bytes each after a 16-byte header. The count is a full 32-bit
                // value, so the product is formed in 64 bits.
                if (!r_.has(at, 16) || !r_.has(at + 16, std::uint64_t{12} * r_.u32(at + 12)))
                    return cut;
                return std::nullopt;
            default:
                return "a character map of unknown format " + std::to_string(r_.u16(at));
        }
    }

    /// Format 4: the search fields steer a binary search through the file, so
    /// they must be the ones the segment count gives.
    std::optional<std::string> checkSegments(std::uint64_t at) {
        const std::string cut = "a character map runs past the end of the file";
        if (!r_.has(at, 14))
            return cut;
        // The field stores twice the segment count.
        const std::uint32_t segments = r_.u16(at + 6) / 2u;
        // Four arrays of 2 bytes per segment and 2 bytes of padding follow the 14-byte header: 3
        // segments need 26 bytes after it.
        if (segments == 0 || !r_.has(at + 14, std::uint64_t{8} * segments + 2))
            return cut;
        // range becomes the largest power of two not above segments, and selector its exponent.
        // For 39 segments they are 32 and 5, so the file must hold 64, 5 and 2 * (39 - 32) = 14.
        std::uint32_t range = 1, selector = 0;
        while (range * 2 <= segments) {
            range *= 2;
            ++selector;
        }
        if (r_.u16(at + 8) != 2 * range || r_.u16(at + 10) != selector ||
            r_.u16(at + 12) != 2 * (segments - range))
            return "a character map with wrong search fields";
        for (std::uint32_t i = 0; i < segments; ++i) {
            // The arrays lie one after another: last codes at 14, padding, first codes at 16 + 2n,
            // deltas at 16 + 4n, range offsets at 16 + 6n, for n segments.
            const std::uint32_t last = r_.u16(at + 14 + 2 * i);
            const std::uint32_t first = r_.u16(at + 16 + 2 * segments + 2 * i);
            const std::uint64_t rangeAt = at + 16 + 6 * std::uint64_t{segments} + 2 * i;
            const std::uint16_t rangeOffset = r_.u16(rangeAt);
            // A zero range offset means the glyph is computed from the delta alone, so there is no
            // glyph array to check; an inverted range covers no character.
            if (rangeOffset == 0 || first > last)
                continue;
            // The offset counts from its own position in the file. Codes 65 to 90 need 26 entries,
            // and 2 * 25 + 2 = 52 bytes.
            if (!r_.has(rangeAt + rangeOffset, 2 * std::uint64_t{last - first} + 2))
                return cut;
        }
        return std::nullopt;
    }

    std::optional<std::string> checkGlyphs() {
        // Baked at a fixed line height: a box many lines tall makes a bitmap of
        // any size. Real fonts stay within a few lines (maths signs are tall).
        const std::int32_t bound = 16 * height_;
        for (std::uint32_t g = 0; g < numGlyphs_; ++g) {
            const std::uint64_t length = glyphStart_[g + 1] - glyphStart_[g];
            // Glyphs without bytes, such as a space, have no outline and no header to read.
            if (length == 0)
                continue;
            const std::uint64_t at = glyf_.offset + glyphStart_[g];
            // The contour count and the four box values take 10 bytes.
            if (length < 10)
                return "glyph " + std::to_string(g) + " is cut short";
            const int xMin = r_.s16(at + 2), yMin = r_.s16(at + 4);
            const int xMax = r_.s16(at + 6), yMax = r_.s16(at + 8);
            if (xMin > xMax || yMin > yMax || xMin < -bound || yMin < -bound || xMax > bound ||
                yMax > bound)
                return "glyph " + std::to_string(g) + " has an outsized box";
            if (auto e = checkOutline(g, at, length))
                return e;
        }
        // A second pass, because a glyph may use parts with higher numbers, whose points and
        // components are known only once all outlines are read. state is shared by the walks; each
        // successful one leaves it all zero.
        std::vector<std::uint8_t> state(numGlyphs_, 0);
        for (std::uint32_t g = 0; g < numGlyphs_; ++g) {
            // Fresh for each starting glyph, so the limits apply to one glyph with everything
            // below it, not to the font.
            std::uint32_t points = 0, parts = 0;
            if (auto e = checkNesting(g, 0, state, points, parts))
                return e;
        }
        return std::nullopt;
    }

    std::optional<std::string> checkOutline(std::uint32_t g, std::uint64_t at,
                                            std::uint64_t length) {
        const std::string bad = "glyph " + std::to_string(g) + " runs past its bytes";
        const std::int16_t contours = r_.s16(at);
        const std::uint64_t end = at + length;
        // Positive counts are simple outlines, negative ones are glyphs composed of others; zero
        // has nothing further to read.
        if (contours == 0)
            return std::nullopt;
        if (contours > 0) {
            std::uint64_t p = at + 10;
            // Room for the list of contour ends and the 2-byte instruction length after it: with 2
            // contours, 16 bytes from the glyph's start.
            if (p + 2 * std::uint64_t(contours) + 2 > end)
                return bad;
            std::uint32_t previous = 0;
            for (int c = 0; c < contours; ++c) {
                // Each entry is the index of a contour's last point, so the final one plus 1 is
                // the point count: ends 3 and 7 make 8 points.
                const std::uint32_t e = r_.u16(p + 2 * std::uint64_t(c));
                if (c > 0 && e < previous)
                    return "glyph " + std::to_string(g) + " has contours out of order";
                previous = e;
            }
            const std::uint32_t points = previous + 1;
            if (points > kMaxPoints)
                return "glyph " + std::to_string(g) + " has too many points";
            // Sized at the first simple glyph; later calls change nothing. checkNesting allows for
            // it still being empty.
            ownPoints_.resize(numGlyphs_, 0);
            ownPoints_[g] = points;
            p += 2 * std::uint64_t(contours);
            // The jump may pass the end. There is at least one point, so the flag loop runs and
            // tests p before it reads anything.
            p += 2 + r_.u16(p);  // instructions
            std::vector<std::uint8_t> flags;
            flags.reserve(points);
            while (flags.size() < points) {
                if (p >= end)
                    return bad;
                const std::uint8_t f = r_.u8(p++);
                std::uint32_t repeat = 1;
                // Bit 8 says the next byte holds the number of further copies: a 3 there makes 4
                // points with the same flags. Copies beyond the point count are dropped.
                if (f & 8) {
                    if (p >= end)
                        return bad;
                    repeat += r_.u8(p++);
                }
                for (std::uint32_t k = 0; k < repeat && flags.size() < points; ++k)
                    flags.push_back(f);
            }
            // Coordinates are only measured, not decoded. Per axis, the short bit means 1 byte;
            // otherwise the second bit means unchanged and 0 bytes, else 2. Flags 0 take 4 bytes
            // for the point, flags 2 take 3.
            std::uint64_t coords = 0;
            for (std::uint8_t f : flags) {
                coords += (f & 2) ? 1 : (f & 16) ? 0 : 2;  // x
                coords += (f & 4) ? 1 : (f & 32) ? 0 : 2;  // y
            }
            if (p + coords > end)
                return bad;
            return std::nullopt;
        }
        // Components: flags, glyph, offsets as x/y values, an optional scale.
        std::uint64_t p = at + 10;
        components_.resize(numGlyphs_);
        for (;;) {
            if (p + 4 > end)
                return bad;
            const std::uint16_t flags = r_.u16(p);
            // Read as signed, so an index from 0x8000 up turns negative and is refused.
            const std::int16_t part = r_.s16(p + 2);
            p += 4;
            if (part < 0 || static_cast<std::uint32_t>(part) >= numGlyphs_)
                return "glyph " + std::to_string(g) + " names a missing glyph";
            if (!(flags & 2))
                return "glyph " + std::to_string(g) + " places a part by matching points";
            // Bit 1 selects 2-byte offsets over 1-byte ones, and at most one scale follows: one
            // value, two, or a 2x2 matrix. Flags 1, 2 and 8 together make a record of 4 + 4 + 2 =
            // 10 bytes.
            p += (flags & 1) ? 4 : 2;
            if (flags & 8)
                p += 2;
            else if (flags & 64)
                p += 4;
            else if (flags & 128)
                p += 8;
            if (p > end)
                return bad;
            components_[g].push_back(static_cast<std::uint32_t>(part));
            // Bit 32 announces another component. Without it the list ends, and bytes left in the
            // glyph are not looked at.
            if (!(flags & 32))
                return std::nullopt;
        }
    }

    /// Components lead down to outlines without a cycle, not too deep, and
    /// the points they add up to stay affordable.
    std::optional<std::string> checkNesting(std::uint32_t g, int depth,
                                            std::vector<std::uint8_t>& state, std::uint32_t& points,
                                            std::uint32_t& parts) {
        // A state of 1 marks glyphs on the path from the starting glyph to here, so meeting one
        // again means a cycle.
        if (depth > kMaxNesting || state[g] == 1)
            return "glyph " + std::to_string(g) + " is made of itself or nested too deep";
        // Also bounds the work: glyphs that each use the next one twice double the visits at every
        // level, and this ends the walk at the 257th.
        if (++parts > kMaxParts)
            return "glyph " + std::to_string(g) + " has too many parts";
        // The vector is empty when the font has no simple glyph. A composed glyph's own count is
        // zero, so only outlines add up.
        if (g < ownPoints_.size())
            points += ownPoints_[g];
        if (points > kMaxPoints)
            return "glyph " + std::to_string(g) + " has too many points";
        // No glyph in the font is composed, so there is nothing below this one.
        if (g >= components_.size())
            return std::nullopt;
        state[g] = 1;
        for (std::uint32_t part : components_[g]) {
            if (auto e = checkNesting(part, depth + 1, state, points, parts))
                return e;
        }
        // Cleared on the way out, so one glyph may use the same part several times. An error
        // leaves marks behind, but it ends the whole check.
        state[g] = 0;
        return std::nullopt;
    }

    Reader r_;
    Table head_, hhea_, maxp_, cmap_, hmtx_, loca_, glyf_;

    /// The tables the baking reads, in the order they are checked, and the
    /// fewest bytes each must hold (its fixed fields; the rest is checked
    /// against the counts they give).
    struct Required {
        // Four letters and the closing zero, the array size tag() takes, so a name can be compared
        // with a tag from the file.
        char name[5];
        // A pointer to member, so that one static list serves both slotOf and the required-table
        // loop for any Checker.
        Table Checker::*slot;
        std::uint64_t least;
    };
    // A least length of 0 only demands presence here: 'hmtx' and 'loca' are measured later against
    // the glyph counts, 'glyf' against the glyph starts.
    static constexpr Required kRequired[] = {
        {"head", &Checker::head_, 54}, {"hhea", &Checker::hhea_, 36}, {"maxp", &Checker::maxp_, 6},
        {"cmap", &Checker::cmap_, 4},  {"hmtx", &Checker::hmtx_, 0},  {"loca", &Checker::loca_, 0},
        {"glyf", &Checker::glyf_, 0}};
    std::uint32_t numGlyphs_ = 0, longMetrics_ = 0;
    int locaLong_ = 0;
    std::int32_t height_ = 0;
    // Offsets into 'glyf', one per glyph and a closing one; checkLoca fills it.
    std::vector<std::uint64_t> glyphStart_;
    std::vector<std::uint32_t> ownPoints_;
    // For each glyph, the parts it names, in file order and with repeats. Stays empty until
    // checkOutline meets a composed glyph.
    std::vector<std::vector<std::uint32_t>> components_;
};

}  // namespace

// An empty result means that no check objected. The bytes are viewed, not copied, and need to live
// only for this call.
std::optional<std::string> checkTrueType(std::span<const std::uint8_t> ttf) {
    return Checker(ttf).run();
}

}  // namespace sl
