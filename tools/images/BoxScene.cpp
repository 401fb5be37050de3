#include "BoxScene.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace images {

namespace {

constexpr int kStepsPerQuarter = 4;
constexpr int kStepsPerTurn = 16;

// The eye sits a little above the top of the box, so a thin top face shows.
constexpr Vec3 kEye = {0.0, 5.0, 24.0};
// Light from the upper left, in front of the box; it stays put while the box turns.
constexpr Vec3 kLightDirection = {-0.5, 1.0, 0.6};
constexpr double kAmbient = 0.28;
constexpr double kDiffuse = 0.85;

} // namespace

Turn turnOf(int step) {
    // cos and sin of 0, 22.5, 45 and 67.5 degrees, from square roots only.
    const double c22 = std::sqrt(2.0 + std::sqrt(2.0)) / 2.0;
    const double s22 = std::sqrt(2.0 - std::sqrt(2.0)) / 2.0;
    const double c45 = std::sqrt(0.5);
    const std::array<Turn, kStepsPerQuarter> firstQuarter = {
        {{1.0, 0.0}, {c22, s22}, {c45, c45}, {s22, c22}}};

    const int wrapped = ((step % kStepsPerTurn) + kStepsPerTurn) % kStepsPerTurn;
    Turn t = firstQuarter[static_cast<std::size_t>(wrapped % kStepsPerQuarter)];
    for (int q = 0; q < wrapped / kStepsPerQuarter; ++q) {
        t = {-t.sin, t.cos}; // add a quarter turn
    }
    return t;
}

Vec3 turned(Vec3 p, Turn t) {
    return {p.x * t.cos + p.z * t.sin, p.y, -p.x * t.sin + p.z * t.cos};
}

Vec3 outwardNormal(BoxFace face) {
    switch (face) {
    case BoxFace::Front:
        return {0, 0, 1};
    case BoxFace::Right:
        return {1, 0, 0};
    case BoxFace::Back:
        return {0, 0, -1};
    case BoxFace::Left:
        return {-1, 0, 0};
    case BoxFace::Top:
        return {0, 1, 0};
    }
    throw std::logic_error("unknown box face");
}

Vec3 facePoint(BoxFace face, double u, double v) {
    if (face == BoxFace::Top) {
        return {u * kBoxHalfWidth, kBoxHalfHeight, -v * kBoxHalfWidth};
    }
    const Vec3 n = outwardNormal(face);
    const Vec3 across = {n.z, 0, -n.x}; // left to right, seen from outside
    return n * kBoxHalfWidth + across * (u * kBoxHalfWidth) + Vec3{0, v, 0};
}

std::array<Vec3, 4> faceCorners(BoxFace face) {
    const double h = face == BoxFace::Top ? 1.0 : kBoxHalfHeight;
    return {facePoint(face, -1, -h), facePoint(face, 1, -h), facePoint(face, 1, h),
            facePoint(face, -1, h)};
}

BoxScene::BoxScene(int pixelWidth, int pixelHeight, double marginPixels)
    : eye_(kEye), light_(normalized(kLightDirection)) {
    forward_ = normalized(Vec3{} - eye_);
    right_ = {1, 0, 0};
    // up = right x forward, written out for right = +x.
    up_ = {0, -forward_.z, forward_.y};

    // Fit the whole turn: the same scale and origin for every view, so the box stands
    // still in its picture while it turns.
    double maxAbsX = 0;
    double minY = std::numeric_limits<double>::max();
    double maxY = std::numeric_limits<double>::lowest();
    for (int step = 0; step < kStepsPerTurn; ++step) {
        const Turn t = turnOf(step);
        for (BoxFace face : kBoxFaces) {
            for (const Vec3& corner : faceCorners(face)) {
                const Vec2 p = toImagePlane(turned(corner, t));
                maxAbsX = std::max(maxAbsX, std::abs(p.x));
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
    }
    const double scaleX = (pixelWidth / 2.0 - marginPixels) / maxAbsX;
    const double scaleY = (pixelHeight - 2.0 * marginPixels) / (maxY - minY);
    scale_ = std::min(scaleX, scaleY);
    originX_ = pixelWidth / 2.0;
    originY_ = pixelHeight / 2.0 + (maxY + minY) / 2.0 * scale_;
    topRow_ = originY_ - maxY * scale_;
    bottomRow_ = originY_ - minY * scale_;
}

Vec2 BoxScene::toImagePlane(Vec3 viewPoint) const {
    const Vec3 d = viewPoint - eye_;
    const double depth = dot(d, forward_);
    return {dot(d, right_) / depth, dot(d, up_) / depth};
}

Vec2 BoxScene::toPixel(Vec3 viewPoint) const {
    const Vec2 p = toImagePlane(viewPoint);
    return {originX_ + p.x * scale_, originY_ - p.y * scale_};
}

bool BoxScene::facesCamera(Vec3 viewPoint, Vec3 viewNormal) const {
    return dot(eye_ - viewPoint, viewNormal) > 0;
}

double BoxScene::brightness(Vec3 viewNormal) const {
    return kAmbient + kDiffuse * std::max(0.0, dot(viewNormal, light_));
}

} // namespace images
