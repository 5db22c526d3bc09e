#include "mappack/render/canvas.h"

#include <gmock/gmock.h>

#include <numbers>
#include <random>
#include <set>

namespace mappack {
namespace {

constexpr int kSide = 64;
constexpr QRgb kInk = 0xff000000;

Path pathOf(const std::vector<std::vector<Vertex>>& parts) {
    Path path;
    for (const auto& part : parts) {
        for (const Vertex& vertex : part) path.add(vertex);
        path.endPart();
    }
    return path;
}

std::vector<Vertex> box(double left, double top, double right, double bottom) {
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

std::vector<QRgb> drawn(const std::function<void(Canvas&)>& draw, int bandHeight = kSide) {
    std::vector<QRgb> pixels(kSide * kSide);
    for (int top = 0; top < kSide; top += bandHeight) {
        Canvas canvas(&pixels[top * kSide], kSide, top, std::min(top + bandHeight, kSide));
        draw(canvas);
    }
    return pixels;
}

double inkOf(const std::vector<QRgb>& pixels) {
    double sum = 0;
    for (const QRgb pixel : pixels) sum += qAlpha(pixel) / 255.0;
    return sum;
}

TEST(Canvas, AFillCoversExactlyItsVisibleArea) {
    const std::tuple<const char*, Path, double> cases[] = {
        {"between pixels", pathOf({box(2.25, 3.5, 12.75, 13.5)}), 105},
        {"triangle", pathOf({{{5, 5}, {55, 9}, {5, 45}}}), 1000},
        {"hole wound like its shell", pathOf({box(0, 0, 20, 20), box(5, 5, 15, 15)}), 300},
        {"bow tie", pathOf({{{0, 0}, {20, 20}, {20, 0}, {0, 20}}}), 200},
        {"shallow edge across both sides", pathOf({{{-64, 10}, {128, 13}, {128, 0}, {-64, 0}}}), 11.5 * kSide},
        {"far larger than the picture", pathOf({box(-1e12, -1e12, 1e12, 1e12)}), kSide * kSide},
        {"beside the picture", pathOf({box(-30, 0, -1, 60), box(64, 0, 90, 60)}), 0},
        {"degenerate", pathOf({{{3, 3}}, {{4, 4}, {40, 30}}}), 0}};
    for (const auto& [name, path, area] : cases) {
        EXPECT_NEAR(inkOf(drawn([&](Canvas& canvas) { canvas.fill(path, kInk); })), area, 1) << name;
    }
}

TEST(Canvas, AStrokeHasItsWidthAndInksNoPixelTwice) {
    const Path line = pathOf({{{10, 20.3}, {22.4, 20.3}, {50, 20.3}}});
    const auto ink = [](const Path& path, QRgb color, double width, LineStyle style = LineStyle::Solid) {
        return inkOf(drawn([&](Canvas& canvas) { canvas.stroke(path, false, color, width, style); }));
    };
    EXPECT_NEAR(ink(line, kInk, 1), 40, 1);
    EXPECT_NEAR(ink(line, kInk, 6), 40 * 6 + std::numbers::pi * 9, 2);
    EXPECT_NEAR(ink(pathOf({{{10, 20}, {50, 20}, {10, 20}}}), 0x80000000, 6), ink(line, kInk, 6) / 2, 2);
    EXPECT_EQ(ink(line, kInk, 0), 0);

    const Path endless = pathOf({{{-1e12, 20}, {1e12, 20}}});
    EXPECT_NEAR(ink(endless, kInk, 2, LineStyle::Dash) / (2 * kSide), 0.65, 0.1);
    EXPECT_NEAR(ink(endless, kInk, 2, LineStyle::Dot) / (2 * kSide), 0.27, 0.1);
}

TEST(Canvas, EveryPatternLooksDifferent) {
    std::set<std::vector<QRgb>> pictures;
    for (int pattern = 0; pattern <= int(FillPattern::DiagCross); ++pattern) {
        const auto draw = [&](Canvas& canvas) { canvas.fill(pathOf({box(4, 4, 60, 60)}), kInk, FillPattern(pattern)); };
        EXPECT_TRUE(pictures.insert(drawn(draw)).second) << pattern;
    }
}

TEST(Canvas, BandsLeaveNoSeams) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> anywhere(-40, 100);
    for (int round = 0; round < 200; ++round) {
        std::vector<Vertex> ring(6);
        for (Vertex& vertex : ring) vertex = {anywhere(random), anywhere(random)};
        const Path path = pathOf({ring});
        const auto draw = [&](Canvas& canvas) {
            canvas.fill(path, 0x60000000, round % 2 ? FillPattern::Solid : FillPattern::DiagCross);
            canvas.stroke(path, true, kInk, 1 + round % 5, LineStyle(round % 3));
        };
        const auto whole = drawn(draw), banded = drawn(draw, 7);
        for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_NEAR(qAlpha(whole[i]), qAlpha(banded[i]), 3) << round;
    }
}

}  // namespace
}  // namespace mappack
