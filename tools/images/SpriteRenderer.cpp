/*
 * Renders one turned view of a box. renderSpriteView turns each face, skips those that do not face
 * the camera and paints the rest into a buffer of 4 x 4 samples per pixel. Later quads overwrite
 * earlier ones, so the order of painting matters. resolvePixel then reduces the samples of each
 * pixel to one palette index: a flat shade where the notice panel dominates, a dithered body shade
 * or the background elsewhere.
 */
#include "SpriteRenderer.h"

#include "Dither.h"
#include "PolygonFill.h"
#include "SpritePalette.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace images {

namespace {

constexpr int kSamplesPerPixel = 4;
constexpr double kMarginPixels = 2.0;
// The sides darken towards the foot of the box.
constexpr double kFootDarkening = 0.28;
// A pixel takes a panel colour when at least this share of its samples lie on the panel.
constexpr double kPanelMajority = 0.5;
// Face brightness that maps to the darkest and lightest panel shades.
constexpr double kPanelDark = 0.3;
constexpr double kPanelLight = 0.78;

// The values index the arrays of five in resolvePixel, which must grow with this list.
enum class Material : std::uint8_t { None, Body, Plate, Frame, Ink };

struct Sample {
    // Samples no quad reaches stay like this and count as black when a pixel is averaged.
    Material material = Material::None;
    double light = 0;
};

// Rectangles in front-face coordinates (u across, v up), drawn in this order.
struct PanelRect {
    Material material;
    double u0, v0, u1, v1;
};

constexpr double kLineThin = 0.075;
constexpr double kHeadingThick = 0.12;
// The plate sits 0.09 inside the frame on all four sides, which leaves the frame showing as a
// border; the ink has to come after the plate to stay visible.
constexpr PanelRect kNoticePanel[] = {
    {Material::Frame, -0.66, 0.34, 0.66, 1.46},
    {Material::Plate, -0.57, 0.43, 0.57, 1.37},
    // heading
    {Material::Ink, -0.34, 1.16, 0.34, 1.16 + kHeadingThick},
    // three lines of "words"
    {Material::Ink, -0.46, 0.98, -0.12, 0.98 + kLineThin},
    {Material::Ink, -0.04, 0.98, 0.24, 0.98 + kLineThin},
    {Material::Ink, 0.32, 0.98, 0.46, 0.98 + kLineThin},
    {Material::Ink, -0.46, 0.80, 0.06, 0.80 + kLineThin},
    {Material::Ink, 0.14, 0.80, 0.46, 0.80 + kLineThin},
    {Material::Ink, -0.46, 0.62, -0.20, 0.62 + kLineThin},
    {Material::Ink, -0.12, 0.62, 0.20, 0.62 + kLineThin},
};

class SampleBuffer {
public:
    explicit SampleBuffer(SampleGrid grid)
        : grid_(grid), samples_(static_cast<std::size_t>(grid.columns()) *
                                static_cast<std::size_t>(grid.rows())) {}

    const SampleGrid& grid() const { return grid_; }
    // Has no bounds check: fillPolygon clips to the same grid, and resolvePixel is called only for
    // pixels of the picture.
    Sample& at(int sx, int sy) {
        return samples_[static_cast<std::size_t>(sy) * static_cast<std::size_t>(grid_.columns()) +
                        static_cast<std::size_t>(sx)];
    }

private:
    SampleGrid grid_;
    std::vector<Sample> samples_;
};

void paintQuad(SampleBuffer& buffer, const BoxScene& scene, const std::array<Vec3, 4>& quad,
               Material material, double faceLight, bool darkenTowardsFoot) {
    std::array<Vec2, 4> polygon;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        polygon[i] = scene.toPixel(quad[i]);
    }
    const double top = scene.topRow();
    const double height = scene.bottomRow() - scene.topRow();
    fillPolygon(buffer.grid(), polygon, [&](int sx, int sy) {
        double light = faceLight;
        if (darkenTowardsFoot) {
            // 0 at the scene's top row and 1 at its bottom row. Halfway down, the light is
            // multiplied by 1 - 0.28 * 0.5 = 0.86.
            const double depthDown = (buffer.grid().centre(sx, sy).y - top) / height;
            light *= 1.0 - kFootDarkening * depthDown;
        }
        buffer.at(sx, sy) = {material, light};
    });
}

// The panel is small and busy: one flat shade per part reads better than dithering.
std::uint8_t nearestShade(std::uint8_t first, int shades, double light) {
    // Stretches the range 0.3 to 0.78 over the whole ramp. A plate lit at 0.54 gives t = 0.5,
    // which rounds to the middle of its three shades, index 11.
    const double t = std::clamp((light - kPanelDark) / (kPanelLight - kPanelDark), 0.0, 1.0);
    return static_cast<std::uint8_t>(first + static_cast<int>(std::lround(t * (shades - 1))));
}

std::uint8_t panelIndex(Material material, double light) {
    switch (material) {
    case Material::Plate:
        return nearestShade(sprite::kPlateFirst, sprite::kPlateShades, light);
    case Material::Frame:
        return nearestShade(sprite::kFrameFirst, sprite::kFrameShades, light);
    default:
        // Ink has a single shade, so its light is ignored.
        return sprite::kInk;
    }
}

std::uint8_t resolvePixel(SampleBuffer& buffer, int x, int y) {
    const int n = buffer.grid().perPixel;
    int counts[5] = {};
    double panelLight[5] = {};
    double lightSum = 0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const Sample& s = buffer.at(x * n + i, y * n + j);
            const auto m = static_cast<std::size_t>(s.material);
            ++counts[m];
            panelLight[m] += s.light;
            lightSum += s.light;
        }
    }
    const int total = n * n;
    const int onPanel = counts[static_cast<int>(Material::Plate)] +
                        counts[static_cast<int>(Material::Frame)] +
                        counts[static_cast<int>(Material::Ink)];
    // 8 of the 16 samples are enough. Body and empty samples then have no say in the colour.
    if (onPanel >= kPanelMajority * total) {
        Material best = Material::Plate;
        for (Material m : {Material::Frame, Material::Ink}) {
            // Strictly greater, so a tie keeps the earlier material: 4 plate and 4 frame samples
            // give plate. With at least 8 panel samples among three materials, the winner has 3 or
            // more, so the division below is never by zero.
            if (counts[static_cast<int>(m)] > counts[static_cast<int>(best)]) {
                best = m;
            }
        }
        const int b = static_cast<int>(best);
        return panelIndex(best, panelLight[b] / counts[b]);
    }
    // Body, edges blended towards black by coverage: the body ramp starts near black.
    const int level = ditherLevel(lightSum / total, sprite::kBodyShades + 1, x, y);
    // Level 0 is the background and levels 1 to 9 are the body shades. The mean is over all 16
    // samples: a face lit at 0.8 that covers 4 of them gives 0.2.
    return level == 0 ? sprite::kBackground
                      : static_cast<std::uint8_t>(sprite::kBodyFirst + level - 1);
}

} // namespace

BoxScene spriteScene() {
    return BoxScene(kSpriteWidth, kSpriteHeight, kMarginPixels);
}

IndexedImage renderSpriteView(const BoxScene& scene, int step) {
    SampleBuffer buffer({kSpriteWidth, kSpriteHeight, kSamplesPerPixel});
    const Turn turn = turnOf(step);

    for (BoxFace face : kBoxFaces) {
        const Vec3 normal = turned(outwardNormal(face), turn);
        const Vec3 centre = turned(facePoint(face, 0, 0), turn);
        // No depth test is needed among the faces that remain, as the visible faces of a box do
        // not hide one another.
        if (!scene.facesCamera(centre, normal)) {
            continue;
        }
        std::array<Vec3, 4> quad = faceCorners(face);
        for (Vec3& corner : quad) {
            corner = turned(corner, turn);
        }
        const double light = scene.brightness(normal);
        // The top face keeps one even light; the others darken towards the foot.
        const bool side = face != BoxFace::Top;
        paintQuad(buffer, scene, quad, Material::Body, light, side);

        if (face == BoxFace::Front) {
            for (const PanelRect& r : kNoticePanel) {
                // The corners go round the rectangle in order. Swapping two neighbours would cross
                // the outline and leave parts of it unfilled.
                const std::array<Vec3, 4> rect = {
                    turned(facePoint(face, r.u0, r.v0), turn),
                    turned(facePoint(face, r.u1, r.v0), turn),
                    turned(facePoint(face, r.u1, r.v1), turn),
                    turned(facePoint(face, r.u0, r.v1), turn),
                };
                // Drawn straight after the front face, with that face's light but without the
                // darkening, so each part has the same light from top to bottom.
                paintQuad(buffer, scene, rect, r.material, light, false);
            }
        }
    }

    // Resolving starts only after all faces are painted, since a pixel on an edge can hold samples
    // from several of them.
    IndexedImage image(kSpriteWidth, kSpriteHeight, sprite::palette());
    for (int y = 0; y < kSpriteHeight; ++y) {
        for (int x = 0; x < kSpriteWidth; ++x) {
            image.set(x, y, resolvePixel(buffer, x, y));
        }
    }
    return image;
}

} // namespace images
