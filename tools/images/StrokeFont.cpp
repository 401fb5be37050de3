/*
 * Builds letters as lists of straight segments in a box of height 1 and places them as text in
 * pixels. The letter functions chain lines and curves on a builder, which flattens the curves, and
 * return a finished glyph. The glyphs are made once, on the first lookup, and kept in a table that
 * both the text layout and the width measurement read. Those two must advance by the same widths
 * and gaps, or the measured width would no longer match the drawn text.
 */
#include "StrokeFont.h"

#include <initializer_list>
#include <map>
#include <stdexcept>

namespace images {

namespace {

// More pieces give smoother curves but longer segment lists: an S, with six curves, already holds
// 60.
constexpr int kCurvePieces = 10;
// Control-point distance that makes a cubic Bezier close to a quarter ellipse.
constexpr double kQuarterArc = 0.5523;

class GlyphBuilder {
public:
    explicit GlyphBuilder(double width) { glyph_.width = width; }

    // Joins neighbouring points, so n points add n - 1 segments and a single point adds nothing. A
    // new call starts a separate stroke, not linked to the last one.
    GlyphBuilder& line(std::initializer_list<Vec2> points) {
        const Vec2* previous = nullptr;
        for (const Vec2& p : points) {
            if (previous != nullptr) {
                glyph_.segments.push_back({*previous, p});
            }
            previous = &p;
        }
        return *this;
    }

    // Samples the cubic at t = 0.1, 0.2 and so on up to 1, joining each sample to the one before.
    // The last step has t = 1 and s = 0 exactly, so the curve ends on p3 and the next stroke can
    // start there without a gap.
    GlyphBuilder& curve(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3) {
        Vec2 previous = p0;
        for (int i = 1; i <= kCurvePieces; ++i) {
            const double t = static_cast<double>(i) / kCurvePieces;
            const double s = 1.0 - t;
            const Vec2 p =
                p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
            glyph_.segments.push_back({previous, p});
            previous = p;
        }
        return *this;
    }

    Glyph build() const { return glyph_; }

private:
    Glyph glyph_;
};

Glyph letterV() {
    constexpr double w = 0.78;
    return GlyphBuilder(w).line({{0, 0}, {w / 2, 1}, {w, 0}}).build();
}

Glyph letterA() {
    constexpr double w = 0.8;
    constexpr double barY = 0.64;
    // The left leg runs from (0, 1) to (w / 2, 0), so its x at height y is (1 - y) * w / 2, here
    // 0.36 * 0.4 = 0.144. The bar's right end mirrors this.
    constexpr double barX = (1 - barY) * w / 2; // where the bar meets the left leg
    return GlyphBuilder(w)
        .line({{0, 1}, {w / 2, 0}, {w, 1}})
        .line({{barX, barY}, {w - barX, barY}})
        .build();
}

Glyph letterN() {
    constexpr double w = 0.7;
    return GlyphBuilder(w).line({{0, 1}, {0, 0}, {w, 1}, {w, 0}}).build();
}

Glyph letterT() {
    constexpr double w = 0.72;
    return GlyphBuilder(w).line({{0, 0}, {w, 0}}).line({{w / 2, 0}, {w / 2, 1}}).build();
}

Glyph letterU() {
    constexpr double w = 0.7;
    constexpr double bend = 0.62; // where the sides start to curve
    constexpr double rx = w / 2;
    constexpr double ry = 1 - bend;
    // Two quarter ellipses with radii 0.35 and 0.38 meet at the middle of the baseline. Both are
    // level there and upright at the sides, so no joint shows a kink.
    return GlyphBuilder(w)
        .line({{0, 0}, {0, bend}})
        .curve({0, bend}, {0, bend + kQuarterArc * ry}, {rx - kQuarterArc * rx, 1}, {rx, 1})
        .curve({rx, 1}, {rx + kQuarterArc * rx, 1}, {w, bend + kQuarterArc * ry}, {w, bend})
        .line({{w, bend}, {w, 0}})
        .build();
}

Glyph letterS() {
    constexpr double w = 0.66;
    // Each curve starts where the last one ended. At the centre, the control points (0.25 * w,
    // 0.47) and (0.75 * w, 0.53) lie in line with the joint, which keeps the spine smooth; if one
    // moves, the other must follow.
    return GlyphBuilder(w)
        .curve({0.94 * w, 0.16}, {0.86 * w, 0.04}, {0.7 * w, 0}, {0.5 * w, 0})
        .curve({0.5 * w, 0}, {0.2 * w, 0}, {0.02 * w, 0.1}, {0.02 * w, 0.26})
        .curve({0.02 * w, 0.26}, {0.02 * w, 0.42}, {0.25 * w, 0.47}, {0.5 * w, 0.5})
        .curve({0.5 * w, 0.5}, {0.75 * w, 0.53}, {0.98 * w, 0.58}, {0.98 * w, 0.74})
        .curve({0.98 * w, 0.74}, {0.98 * w, 0.9}, {0.8 * w, 1}, {0.5 * w, 1})
        .curve({0.5 * w, 1}, {0.3 * w, 1}, {0.12 * w, 0.96}, {0.04 * w, 0.84})
        .build();
}

Glyph letterK() {
    constexpr double w = 0.68;
    constexpr double armFoot = 0.64; // height where the arm meets the stem
    constexpr double legStart = 0.6; // share of the arm where the leg leaves it
    // The point 0.6 of the way down the arm from (w, 0) to (0, 0.64), which is (0.272, 0.384), so
    // the leg starts on the arm.
    const Vec2 legTop = {w * (1 - legStart), armFoot * legStart};
    return GlyphBuilder(w)
        .line({{0, 0}, {0, 1}})
        .line({{w, 0}, {0, armFoot}})
        .line({legTop, {w, 1}})
        .build();
}

Glyph letterE() {
    constexpr double w = 0.6;
    constexpr double middleArm = 0.85;
    return GlyphBuilder(w)
        .line({{w, 0}, {0, 0}, {0, 1}, {w, 1}})
        .line({{0, 0.5}, {middleArm * w, 0.5}})
        .build();
}

Glyph letterL() {
    constexpr double w = 0.56;
    return GlyphBuilder(w).line({{0, 0}, {0, 1}, {w, 1}}).build();
}

Glyph letterB() {
    constexpr double w = 0.66;
    constexpr double waist = 0.48;
    return GlyphBuilder(w)
        .line({{0, 0}, {0, 1}})
        .line({{0, 0}, {0.52 * w, 0}})
        .curve({0.52 * w, 0}, {0.9 * w, 0}, {0.9 * w, waist}, {0.52 * w, waist})
        .line({{0.52 * w, waist}, {0, waist}})
        .curve({0.52 * w, waist}, {w, waist}, {w, 1}, {0.56 * w, 1})
        .line({{0.56 * w, 1}, {0, 1}})
        .build();
}

Glyph letterI() {
    // With width 0, only the letter gap separates the stem from the next letter.
    return GlyphBuilder(0).line({{0, 0}, {0, 1}}).build();
}

} // namespace

const Glyph& glyphFor(char letter) {
    // Filled on the first call and not changed afterwards, so returned references stay valid.
    static const std::map<char, Glyph> font = {
        {'A', letterA()}, {'B', letterB()}, {'E', letterE()}, {'I', letterI()},
        {'K', letterK()}, {'L', letterL()}, {'N', letterN()}, {'S', letterS()},
        {'T', letterT()}, {'U', letterU()}, {'V', letterV()},
    };
    const auto it = font.find(letter);
    if (it == font.end()) {
        throw std::invalid_argument(std::string("no stroke letter for '") + letter + "'");
    }
    return it->second;
}

std::vector<Segment> layOutText(std::string_view text, const TextPlacement& placement) {
    std::vector<Segment> out;
    double x = placement.origin.x;
    const double sx = placement.capHeight * placement.widthScale;
    const double sy = placement.capHeight;
    for (char c : text) {
        const Glyph& g = glyphFor(c);
        for (const Segment& s : g.segments) {
            out.push_back({{x + s.a.x * sx, placement.origin.y + s.a.y * sy},
                           {x + s.b.x * sx, placement.origin.y + s.b.y * sy}});
        }
        // With a cap height of 10, no narrowing and a gap of 2, a V moves the next letter 9.8
        // pixels on.
        x += g.width * sx + placement.letterGap;
    }
    return out;
}

double textWidth(std::string_view text, const TextPlacement& placement) {
    double width = 0;
    for (char c : text) {
        width += glyphFor(c).width * placement.capHeight * placement.widthScale;
    }
    // Gaps lie only between letters. Without the check, size() - 1 would wrap to a huge unsigned
    // value for empty text.
    if (!text.empty()) {
        width += placement.letterGap * static_cast<double>(text.size() - 1);
    }
    return width;
}

} // namespace images
