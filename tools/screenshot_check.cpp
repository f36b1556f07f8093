// Checks a screenshot for the scenario tests: that it is not blank, and that
// regions of it show the colours expected there (a floor, walls, a player).
//
//   screenshot_check FILE.png [--size W H] [--expect NAME X0 Y0 X1 Y1 COLOURS SHARE]...
//
// Regions are fractions of the picture (0..1 from the top left). COLOURS is
// one or more "rrggbb" joined by '|': a pixel matches a colour when it is
// that colour lit somewhere between dark and bright (a scaled copy of it,
// within a small distance), since lit faces are darker or lighter than
// their material. SHARE is the least fraction of the region's pixels that
// must match. Prints one line per check; exit status 0 when all pass, 1 when
// one fails, 2 for bad arguments or an unreadable file.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct Rgb {
    float r, g, b;
};

bool parseHex(const std::string& s, Rgb& out) {
    if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    unsigned long v = std::strtoul(s.c_str(), nullptr, 16);
    out = {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
    return true;
}

/// The pixel is the colour scaled by a light factor in [0.45, 1.35], give or take.
bool matches(Rgb p, Rgb c) {
    float cc = c.r * c.r + c.g * c.g + c.b * c.b;
    if (cc <= 0)
        return p.r + p.g + p.b < 0.1f;
    float k = std::clamp((p.r * c.r + p.g * c.g + p.b * c.b) / cc, 0.45f, 1.35f);
    float dr = p.r - k * c.r, dg = p.g - k * c.g, db = p.b - k * c.b;
    return std::sqrt(dr * dr + dg * dg + db * db) < 0.05f;
}

bool number(const char* s, float& out) {
    char* end = nullptr;
    out = std::strtof(s, &end);
    return end && *end == 0 && std::isfinite(out);
}

int usage() {
    std::fprintf(stderr,
                 "usage: screenshot_check FILE.png [--size W H] "
                 "[--expect NAME X0 Y0 X1 Y1 RRGGBB[|RRGGBB...] SHARE]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
    if (!px) {
        std::fprintf(stderr, "screenshot_check: cannot read '%s'\n", argv[1]);
        return 2;
    }
    auto pixel = [&](int x, int y) {
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
        return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    bool ok = true;

    // Not blank: the most common colour covers less than 90% of the picture
    // and there are many colours.
    std::map<unsigned, size_t> counts;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = px + static_cast<size_t>(i) * 3;
        ++counts[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)];
    }
    size_t top = 0;
    for (const auto& [c, k] : counts)
        top = std::max(top, k);
    double topShare = static_cast<double>(top) / (static_cast<double>(w) * h);
    bool blank = topShare > 0.9 || counts.size() < 32;
    std::printf("%s: not blank (%zu colours, the commonest covers %.0f%%)\n",
                blank ? "FAILED" : "ok", counts.size(), topShare * 100);
    ok = ok && !blank;

    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 2 < argc) {
            int ew = std::atoi(argv[i + 1]), eh = std::atoi(argv[i + 2]);
            bool same = ew == w && eh == h;
            std::printf("%s: size %d x %d (expected %d x %d)\n", same ? "ok" : "FAILED", w, h, ew,
                        eh);
            ok = ok && same;
            i += 2;
        } else if (a == "--expect" && i + 7 < argc) {
            std::string name = argv[i + 1];
            float f[4], share = 0;
            bool good = true;
            for (int k = 0; k < 4; ++k)
                good = good && number(argv[i + 2 + k], f[k]) && f[k] >= 0 && f[k] <= 1;
            good = good && number(argv[i + 7], share);
            std::vector<Rgb> colours;
            std::string list = argv[i + 6];
            for (size_t at = 0; good && at <= list.size();) {
                size_t bar = list.find('|', at);
                Rgb c;
                good = parseHex(list.substr(at, bar == std::string::npos ? bar : bar - at), c);
                colours.push_back(c);
                if (bar == std::string::npos)
                    break;
                at = bar + 1;
            }
            if (!good || f[2] <= f[0] || f[3] <= f[1]) {
                stbi_image_free(px);
                return usage();
            }
            int x0 = static_cast<int>(f[0] * w), y0 = static_cast<int>(f[1] * h);
            int x1 = std::max(x0 + 1, static_cast<int>(f[2] * w));
            int y1 = std::max(y0 + 1, static_cast<int>(f[3] * h));
            size_t hit = 0, all = 0;
            for (int y = y0; y < y1 && y < h; ++y) {
                for (int x = x0; x < x1 && x < w; ++x) {
                    Rgb p = pixel(x, y);
                    ++all;
                    if (std::any_of(colours.begin(), colours.end(),
                                    [&](Rgb c) { return matches(p, c); }))
                        ++hit;
                }
            }
            double got = all ? static_cast<double>(hit) / static_cast<double>(all) : 0;
            bool pass = got >= share;
            std::printf("%s: %s covers %.0f%% of its region (at least %.0f%%)\n",
                        pass ? "ok" : "FAILED", name.c_str(), got * 100, share * 100);
            ok = ok && pass;
            i += 7;
        } else {
            stbi_image_free(px);
            return usage();
        }
    }
    stbi_image_free(px);
    return ok ? 0 : 1;
}
