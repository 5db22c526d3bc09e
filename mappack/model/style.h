#pragma once

#include <QColor>
#include <QString>
#include <utility>
#include <vector>

namespace mappack {

/// A width or size on screen and paper, written in one of these forms:
///   - "SIZE:10pt" (also px, mm, cm, in; the prefix is optional);
///   - a negative number: that many pixels;
///   - a positive number: that many twips (1/20 pt), but never less than a hairline;
///   - 0: nothing is drawn;
///   - an empty or unreadable text: the default of whatever is being sized.
class Size {
public:
    Size() = default;
    Size(int number);
    Size(const QString& text);
    Size(const char* text) : Size(QString::fromUtf8(text)) {}
    static Size fromPixels(double pixels);

    bool isDefault() const { return unit_ == Unit::Default; }
    /// The size in pixels of 1/96 inch; `fallback` for the default size.
    double pixels(double fallback) const;
    /// A text that reads back as the same size.
    QString text() const;

    bool operator==(const Size&) const = default;

private:
    enum class Unit { Default, Twips, Points, Pixels };

    Unit unit_ = Unit::Default;
    double value_ = 0;
};

// What a default size is, in pixels.
inline constexpr double kHairline = 1;
inline constexpr double kDefaultLineWidth = 1.5;
inline constexpr double kDefaultMarkerSize = 10;
inline constexpr double kDefaultFontSize = 12;

enum class FillPattern { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };
enum class LineStyle { Solid, Dash, Dot, Clear };
enum class MarkerStyle { Circle, Box, TriangleUp, TriangleDown };

// In all of the following an invalid colour is one still to be chosen: see `chooseMissingColors`.

struct AreaParams {
    QColor color;
    FillPattern pattern = FillPattern::Solid;
    QColor outlineColor;
    Size outlineWidth;  ///< Default: a hairline.
    bool showLegend = true;

    bool operator==(const AreaParams&) const = default;
};

struct LineParams {
    QColor color;
    LineStyle style = LineStyle::Solid;
    Size width;  ///< Default: 1.5 pixels.
    QColor outlineColor;
    Size outlineWidth;  ///< The casing on each side. Default: none.
    bool showLegend = true;

    bool operator==(const LineParams&) const = default;
};

struct MarkerParams {
    QColor color;
    MarkerStyle style = MarkerStyle::Circle;
    Size size;  ///< Default: 10 pixels.
    QColor outlineColor;
    Size outlineWidth;  ///< Default: a hairline.
    bool showLegend = true;

    bool operator==(const MarkerParams&) const = default;
};

/// A shape is labelled with `value` or, when that is empty, with its `field`. "<br>" breaks the line.
struct LabelParams {
    QString field;
    QString value;
    bool visible = true;
    QColor color{0x20, 0x24, 0x2a};
    Size fontSize;  ///< Default: 9 pt.
    bool bold = false;
    Size width;   ///< Longer texts wrap at blanks. Default: 120 pt.
    Size height;  ///< Taller texts are set smaller, as far as they stay legible. Default: no limit.
    /// Labels show only at scales 1:n with n in this range; 0 leaves that end open.
    double minScaleDenominator = 0;
    double maxScaleDenominator = 0;

    bool operator==(const LabelParams&) const = default;
};

/// The values below `below` that no earlier class takes. The last class may use infinity.
struct ValueClass {
    double below = 0;
    QColor color;
    QString caption;  ///< Empty: the legend shows the range.

    bool operator==(const ValueClass&) const = default;
};

/// Colouring by a numeric field. A shape whose value is null or in no class keeps the style's own colour.
struct Classification {
    QString field;
    QString title;                    ///< Heading in the legend. Empty: the field's name.
    std::vector<ValueClass> classes;  ///< In rising order.

    bool isEmpty() const { return field.isEmpty() || classes.empty(); }
    /// The index of the class of `value`; -1 for none, and for NaN.
    int classOf(double value) const;
    /// The class's caption, or its range such as "4 – 6".
    QString captionOf(int index) const;

    bool operator==(const Classification&) const = default;
};

/// How a layer or a shape is drawn: a plain value.
struct Style {
    AreaParams area;
    LineParams line;
    MarkerParams marker;
    LabelParams label;
    Classification classification;
    int transparency = 0;  ///< Percent: 0 is opaque, 100 invisible.

    bool operator==(const Style&) const = default;
};

/// Gives every invalid colour of `style` a value. Consecutive `ordinal`s get clearly different hues, so a map
/// passes the number of layers that it has taken so far.
void chooseMissingColors(Style& style, int ordinal);

/// Ini keys and their values, in the order to write them. docs/formats.md lists them.
using StyleKeys = std::vector<std::pair<QString, QString>>;

/// The keys in which `style` differs from a default `Style`.
StyleKeys styleToKeys(const Style& style);

/// `base` changed by `keys`, whose names may be in any case. Keys that are no style keys are passed over, so a whole
/// ini section can be given. Throws `Error`, naming the key, for a value that cannot be read.
Style styleFromKeys(const StyleKeys& keys, Style base = {});

}  // namespace mappack
