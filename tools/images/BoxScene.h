#pragma once

#include "Geometry.h"

#include <array>

namespace images {

// The turning box and the fixed camera and light that every sprite view shares.
//
// Model space: y up, the box's axis is the y axis, its footprint spans -1..1 in x and z
// and the front face looks along +z. Turning by a positive angle moves the front face
// towards the viewer's right (+x).

struct Turn {
    double cos = 1;
    double sin = 0;
};

// The turn of `step` 22.5-degree steps (any integer, taken modulo a full turn).
Turn turnOf(int step);

Vec3 turned(Vec3 p, Turn t);

enum class BoxFace { Front, Right, Back, Left, Top };
inline constexpr std::array<BoxFace, 5> kBoxFaces = {BoxFace::Front, BoxFace::Right, BoxFace::Back,
                                                     BoxFace::Left, BoxFace::Top};

inline constexpr double kBoxHalfWidth = 1.0;
inline constexpr double kBoxHalfHeight = 2.62;

Vec3 outwardNormal(BoxFace face);

// A point of a face in its own coordinates: for the side faces u runs left to right as
// seen from outside (-1..1) and v is the height (-kBoxHalfHeight..kBoxHalfHeight); for the
// top face u is x and v is -z.
Vec3 facePoint(BoxFace face, double u, double v);

std::array<Vec3, 4> faceCorners(BoxFace face);

class BoxScene {
public:
    BoxScene(int pixelWidth, int pixelHeight, double marginPixels);

    // Pixel coordinates of a point already turned into view space.
    Vec2 toPixel(Vec3 viewPoint) const;
    // Whether a face with this (turned) normal through this (turned) point faces the camera.
    bool facesCamera(Vec3 viewPoint, Vec3 viewNormal) const;
    // Brightness 0..1 of a face with this turned normal under the fixed light.
    double brightness(Vec3 viewNormal) const;

    // Top and bottom pixel rows reached by the box over the whole turn.
    double topRow() const { return topRow_; }
    double bottomRow() const { return bottomRow_; }

private:
    Vec2 toImagePlane(Vec3 viewPoint) const;

    Vec3 eye_;
    Vec3 right_;
    Vec3 up_;
    Vec3 forward_;
    Vec3 light_;
    double scale_ = 1;
    double originX_ = 0;
    double originY_ = 0;
    double topRow_ = 0;
    double bottomRow_ = 0;
};

} // namespace images
