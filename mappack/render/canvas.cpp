#include "mappack/render/canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "mappack/render/blend.h"

namespace mappack {
namespace {

constexpr int kSpareCells = 2;
constexpr int kHatchPeriod = 8;

/// Faster than std::floor on the baseline instruction set. `value` must be within the range of int.
int floorOf(double value) {
    const int whole = int(value);
    return whole - (whole > value);
}

/// Narrows the range of t for which `start + t * step` lies between `low` and `high`.
void narrow(double start, double step, double low, double high, double& first, double& last) {
    if (step == 0) {
        if (start < low || start > high) last = -1;
        return;
    }
    const double atLow = (low - start) / step;
    const double atHigh = (high - start) / step;
    first = std::max(first, std::min(atLow, atHigh));
    last = std::min(last, std::max(atLow, atHigh));
}

bool isHatched(FillPattern pattern, int x, int y, int thickness) {
    const int period = kHatchPeriod * thickness;
    const auto on = [&](int position) { return position % period < thickness; };
    const int falling = x + y * (period - 1);
    switch (pattern) {
        case FillPattern::Horizontal: return on(y);
        case FillPattern::Vertical: return on(x);
        case FillPattern::FDiagonal: return on(falling);
        case FillPattern::BDiagonal: return on(x + y);
        case FillPattern::Cross: return on(x) || on(y);
        case FillPattern::DiagCross: return on(falling) || on(x + y);
        default: return true;
    }
}

/// The even-odd coverage, from 0 to 256, of a fractional winding number.
unsigned coverageOf(float winding) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, and std::lround is a library call in a pixel loop
    const unsigned folded = unsigned(std::abs(winding) * 256 + 0.5f) & 511;
    return folded > 256 ? 512 - folded : folded;
}

}  // namespace

void Path::clear() {
    vertices_.clear();
    ends_.clear();
}

void Path::endPart() {
    if (vertices_.size() > (ends_.empty() ? 0 : ends_.back())) ends_.push_back(vertices_.size());
}

std::span<const Vertex> Path::part(std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return {vertices_.data() + begin, ends_[index] - begin};
}

Canvas::Canvas(QRgb* pixels, int width, int top, int bottom)
    : pixels_(pixels), width_(width), top_(top), bottom_(bottom), rows_{INT_MAX, -1} {}

void Canvas::prepareCells() {
    if (!cells_.empty()) return;
    cells_.resize(std::size_t(width_ + kSpareCells) * (bottom_ - top_));
    spans_.assign(bottom_ - top_, {INT_MAX, -1});
}

void Canvas::touch(int row, int first, int last) {
    Span& span = spans_[row];
    span = {std::min(span.first, first), std::max(span.last, last)};
    rows_ = {std::min(rows_.first, row), std::max(rows_.last, row)};
}

template <class Paint>
void Canvas::sweep(const Paint& paint) {
    for (int row = rows_.first; row <= rows_.last; ++row) {
        const Span span = std::exchange(spans_[row], {INT_MAX, -1});
        float* cells = &cells_[std::size_t(row) * (width_ + kSpareCells)];
        QRgb* pixels = pixels_ + std::size_t(row) * width_;
        Paint paintRow = paint;
        const int last = std::min(span.last, width_ - 1);
        for (int x = span.first; x <= last; ++x) paintRow(pixels[x], std::exchange(cells[x], 0.f), x, top_ + row);
        cells[width_] = cells[width_ + 1] = 0;
    }
    rows_ = {INT_MAX, -1};
}

void Canvas::fill(const Path& rings, QRgb color, FillPattern pattern, double scale) {
    if (pattern == FillPattern::Clear || qAlpha(color) == 0) return;
    prepareCells();
    for (std::size_t i = 0; i < rings.partCount(); ++i) {
        const auto ring = rings.part(i);
        Vertex previous = ring.back();
        for (const Vertex& vertex : ring) addEdge(std::exchange(previous, vertex), vertex);
    }
    if (pattern == FillPattern::Solid) {
        sweep([color, winding = 0.f](QRgb& pixel, float change, int, int) mutable {
            winding += change;
            const unsigned coverage = coverageOf(winding);
            if (coverage == 256 && qAlpha(color) == 255) {
                pixel = color;
            } else if (coverage) {
                blend(pixel, color, coverage);
            }
        });
        return;
    }
    const int thickness = std::max(1, int(std::lround(scale)));
    sweep([=, winding = 0.f](QRgb& pixel, float change, int x, int y) mutable {
        winding += change;
        const unsigned coverage = coverageOf(winding);
        if (coverage && isHatched(pattern, x, y, thickness)) blend(pixel, color, coverage);
    });
}

void Canvas::addEdge(Vertex from, Vertex to) {
    const float direction = from.y < to.y ? 1.f : -1.f;
    if (from.y > to.y) std::swap(from, to);
    double y = std::max(from.y, double(top_));
    const double end = std::min(to.y, double(bottom_));
    if (end - y < 1e-9) return;
    const double slope = (to.x - from.x) / (to.y - from.y);
    double x = from.x + (y - from.y) * slope;
    for (int row = int(y); y < end; ++row) {
        const double nextY = std::min(row + 1.0, end);
        const double nextX = x + (nextY - y) * slope;
        addRowEdge(row - top_, x, nextX, float(nextY - y) * direction);
        x = nextX;
        y = nextY;
    }
}

// Each cell gets the difference between the area that the edge covers in it and in its left neighbour. What lies
// outside the picture is pushed onto its border, where it covers the same pixels.
void Canvas::addRowEdge(int row, double fromX, double toX, float height) {
    float* cells = &cells_[std::size_t(row) * (width_ + kSpareCells)];
    const auto add = [cells](int cell, double middle, float share) {
        const float right = share * float(middle - cell);
        cells[cell] += share - right;
        cells[cell + 1] += right;
    };
    const double low = std::min(fromX, toX);
    const double high = std::max(fromX, toX);
    const double left = std::clamp(low, 0.0, double(width_));
    const double right = std::clamp(high, 0.0, double(width_));
    const int first = int(left);
    const int last = int(right);
    touch(row, first, last + 1);
    if (left == right || (first == last && low == left)) return add(first, (left + right) / 2, height);

    const double heightPerPixel = height / (high - low);
    cells[first] += float((left - low) * heightPerPixel);
    for (int cell = first; cell <= last; ++cell) {
        const double start = std::max(left, double(cell));
        const double stop = std::min(right, cell + 1.0);
        add(cell, (start + stop) / 2, float((stop - start) * heightPerPixel));
    }
}

void Canvas::stroke(const Path& path, bool closed, QRgb color, double width, LineStyle style) {
    if (width <= 0 || style == LineStyle::Clear || qAlpha(color) == 0) return;
    if (width < 1) color = scaled(color, unsigned(width * 256));
    const bool thin = width <= 1 && style == LineStyle::Solid;
    const double radius = std::max(width, 1.0) / 2;
    const double dash = style == LineStyle::Dash ? radius * 7 : 0;
    if (!thin) prepareCells();
    for (std::size_t i = 0; i < path.partCount(); ++i) {
        const auto part = path.part(i);
        Vertex previous = closed ? part.back() : part.front();
        double travelled = 0;
        for (const Vertex& vertex : part) {
            if (thin) {
                hairline(previous, vertex, color);
            } else if (style == LineStyle::Solid) {
                addCapsule(previous, vertex, radius);
            } else {
                addDashes(previous, vertex, radius, dash, dash + radius * 4 + 2, travelled);
                travelled += std::hypot(vertex.x - previous.x, vertex.y - previous.y);
            }
            previous = vertex;
        }
    }
    sweep([color](QRgb& pixel, float coverage, int, int) {
        if (coverage > 0) blend(pixel, color, unsigned(coverage * 256));
    });
}

void Canvas::addCapsule(Vertex from, Vertex to, double radius) {
    const double reach = radius + 0.5;
    const double low = std::max(std::min(from.y, to.y) - reach, double(top_));
    const double high = std::min(std::max(from.y, to.y) + reach, bottom_ - 0.5);
    if (low > high) return;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double inverseSquare = 1 / std::max(dx * dx + dy * dy, 1e-12);
    for (int y = int(low); y <= int(high); ++y) {
        double start = 0, stop = 1;
        narrow(from.y, dy, y + 0.5 - reach, y + 0.5 + reach, start, stop);
        const double left = std::max(from.x + std::min(start * dx, stop * dx) - reach, 0.0);
        const double right = std::min(from.x + std::max(start * dx, stop * dx) + reach, width_ - 0.5);
        if (start > stop || left > right) continue;
        touch(y - top_, int(left), int(right));
        float* cells = &cells_[std::size_t(y - top_) * (width_ + kSpareCells)];
        const double offsetY = y + 0.5 - from.y;
        for (int x = int(left); x <= int(right); ++x) {
            const double offsetX = x + 0.5 - from.x;
            const double t = std::clamp((offsetX * dx + offsetY * dy) * inverseSquare, 0.0, 1.0);
            const float awayX = float(offsetX - t * dx), awayY = float(offsetY - t * dy);
            const float coverage = float(reach) - std::sqrt(awayX * awayX + awayY * awayY);
            cells[x] = std::max(cells[x], std::min(coverage, 1.f));
        }
    }
}

void Canvas::addDashes(Vertex from, Vertex to, double radius, double dash, double period, double phase) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    double start = 0, stop = 1;
    narrow(from.x, dx, -radius - 1, width_ + radius + 1, start, stop);
    narrow(from.y, dy, top_ - radius - 1, bottom_ + radius + 1, start, stop);
    if (length == 0 || start > stop) return;
    const auto at = [&](double distance) {
        const double t = std::clamp(distance / length, start, stop);
        return Vertex{from.x + t * dx, from.y + t * dy};
    };
    const double firstDash = start * length - std::fmod(phase + start * length, period);
    const int dashes = int((stop - start) * length / period) + 2;
    for (int i = 0; i < dashes; ++i) {
        const double begin = firstDash + i * period;
        if (begin + dash >= start * length && begin <= stop * length) addCapsule(at(begin), at(begin + dash), radius);
    }
}

// Steps along the longer axis and shares each step's ink between the two nearest pixels. A step that the segment
// crosses only in part gets that part of the ink, so that joined segments add up to an even line.
void Canvas::hairline(Vertex from, Vertex to, QRgb color) {
    if (std::max(from.y, to.y) < top_ - 1 || std::min(from.y, to.y) > bottom_ + 1) return;
    const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
    if (steep) {
        std::swap(from.x, from.y);
        std::swap(to.x, to.y);
    }
    if (from.x > to.x) std::swap(from, to);
    const int alongLow = steep ? top_ : 0, alongHigh = steep ? bottom_ : width_;
    const int acrossLow = steep ? 0 : top_, acrossHigh = steep ? width_ : bottom_;
    const double start = std::max(from.x, double(alongLow));
    const double stop = std::min(to.x, double(alongHigh));
    if (stop - start < 1e-3) return;

    const double slope = (to.y - from.y) / (to.x - from.x);
    const std::ptrdiff_t alongStep = steep ? width_ : 1, acrossStep = steep ? 1 : width_;
    for (int along = int(start); along < stop; ++along) {
        const double begin = std::max(start, double(along));
        const double end = std::min(stop, along + 1.0);
        const double centre = from.y + ((begin + end) / 2 - from.x) * slope - 0.5;
        if (centre <= acrossLow - 1 || centre >= acrossHigh) continue;
        const int across = floorOf(centre);
        const unsigned ink = unsigned((end - begin) * 256);
        const unsigned second = unsigned((centre - across) * ink);
        const std::ptrdiff_t index = (along - alongLow) * alongStep + (across - acrossLow) * acrossStep;
        if (across >= acrossLow) blend(pixels_[index], color, ink - second);
        if (across + 1 < acrossHigh) blend(pixels_[index + acrossStep], color, second);
    }
}

void Canvas::dot(Vertex at, QRgb color) {
    if (at.x < 0 || at.x >= width_ || at.y < top_ || at.y >= bottom_) return;
    blend(row(int(at.y))[int(at.x)], color, 256);
}

void Canvas::overlay(const QRgb* pixels, unsigned opacity) {
    const unsigned coverage = opacity + (opacity >> 7);
    const std::size_t count = std::size_t(width_) * (bottom_ - top_);
    for (std::size_t i = 0; i < count; ++i) {
        if (pixels[i]) blend(pixels_[i], pixels[i], coverage);
    }
}

}  // namespace mappack
