#pragma once

#include <QRgb>
#include <cstdint>
#include <span>
#include <vector>

#include "mappack/model/style.h"

namespace mappack {

/// A position in device pixels. Pixel (0, 0) covers the square from (0, 0) to (1, 1).
struct Vertex {
    double x = 0;
    double y = 0;
};

/// Rings or polylines in device pixels. Reusing one path for many shapes avoids allocation.
class Path {
public:
    void clear();
    void add(Vertex vertex) { vertices_.push_back(vertex); }
    /// Ends the part that the preceding calls of `add` made.
    void endPart();

    std::size_t partCount() const { return ends_.size(); }
    std::span<const Vertex> part(std::size_t index) const;

private:
    std::vector<Vertex> vertices_;
    std::vector<std::size_t> ends_;
};

/// An antialiasing scanline rasteriser for a horizontal band of a picture.
///
/// It writes only to the rows of its band, so that several canvases can draw into one picture at the same time, and
/// what it draws does not depend on where the bands are cut. Pixels and colours are premultiplied ARGB. Coordinates
/// may lie far outside the picture, but must be finite.
class Canvas {
public:
    /// `pixels` is the start of row `top`, and must outlive the canvas. Rows are `width` pixels apart.
    Canvas(QRgb* pixels, int width, int top, int bottom);

    int width() const { return width_; }
    int top() const { return top_; }
    int bottom() const { return bottom_; }

    /// Fills the rings by the even-odd rule. Hatches are `scale` pixels wide and 8 times that apart.
    void fill(const Path& rings, QRgb color, FillPattern pattern = FillPattern::Solid, double scale = 1);
    /// Draws the parts with round joins and ends; `closed` joins each part's last vertex to its first.
    void stroke(const Path& path, bool closed, QRgb color, double width, LineStyle style = LineStyle::Solid);
    void dot(Vertex at, QRgb color);
    /// The pixels of row `y` of the picture, which must be in the band.
    std::span<QRgb> row(int y) { return {pixels_ + std::size_t(y - top_) * width_, std::size_t(width_)}; }
    /// Lays a picture of the band's size over the band, at `opacity` from 0 to 255.
    void overlay(const QRgb* pixels, unsigned opacity);

private:
    struct Span {
        int first;
        int last;
    };

    void prepareCells();
    void touch(int row, int first, int last);
    void addEdge(Vertex from, Vertex to);
    void addRowEdge(int row, double fromX, double toX, float height);
    void addCapsule(Vertex from, Vertex to, double radius);
    void addDashes(Vertex from, Vertex to, double radius, double dash, double period, double phase);
    void hairline(Vertex from, Vertex to, QRgb color);
    /// Calls `paint(pixel, cell, x, y)` along each touched span, a fresh `paint` for each row, and empties the cells.
    template <class Paint>
    void sweep(const Paint& paint);

    QRgb* pixels_;
    int width_;
    int top_;
    int bottom_;
    std::vector<float> cells_;  ///< Coverage of a stroke, or its change along the row for a fill. Zero between calls.
    std::vector<Span> spans_;
    Span rows_;
};

}  // namespace mappack
