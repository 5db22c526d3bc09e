#include "mappack/model/style.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>

namespace mappack {
namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kTwipsPerPoint = 20;
constexpr double kLargestSize = 2000;

struct Hue {
    QRgb fill;
    QRgb strong;
};

constexpr std::array<Hue, 8> kHues{{{0xffcfe0c3, 0xff4f8a3d},
                                    {0xfff6d7b0, 0xffe07b1a},
                                    {0xffbfd7ea, 0xff2f74b5},
                                    {0xffe8c5d3, 0xffc2406e},
                                    {0xfff3e7a9, 0xffb8960f},
                                    {0xffd3c8e8, 0xff7554b8},
                                    {0xffb5e0d8, 0xff1c9484},
                                    {0xffe0cdbc, 0xff96603a}}};

void fillIn(QColor& color, const QColor& choice) {
    if (!color.isValid()) color = choice;
}

}  // namespace

Size::Size(int number) : unit_(number < 0 ? Unit::Pixels : Unit::Twips), value_(std::abs(double(number))) {}

Size::Size(const QString& text) {
    struct Suffix {
        const char16_t* text;
        Unit unit;
        double factor;
    };
    static constexpr std::array<Suffix, 6> kSuffixes{{{u"pt", Unit::Points, 1},
                                                      {u"px", Unit::Pixels, 1},
                                                      {u"mm", Unit::Points, 72 / 25.4},
                                                      {u"cm", Unit::Points, 72 / 2.54},
                                                      {u"in", Unit::Points, 72},
                                                      {u"", Unit::Twips, 1}}};
    QStringView rest = QStringView(text).trimmed();
    if (rest.startsWith(u"SIZE:", Qt::CaseInsensitive)) rest = rest.mid(5);
    const Suffix& suffix = *std::ranges::find_if(kSuffixes, [&](const Suffix& candidate) {
        return !*candidate.text || rest.endsWith(candidate.text, Qt::CaseInsensitive);
    });
    bool ok = false;
    const double number = rest.chopped(QStringView(suffix.text).size()).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) return;
    unit_ = suffix.unit == Unit::Twips && number < 0 ? Unit::Pixels : suffix.unit;
    value_ = std::abs(number) * suffix.factor;
}

Size Size::fromPixels(double pixels) {
    Size size;
    size.unit_ = Unit::Pixels;
    size.value_ = std::max(pixels, 0.0);
    return size;
}

double Size::pixels(double fallback) const {
    switch (unit_) {
        case Unit::Default: return fallback;
        case Unit::Pixels: return std::min(value_, kLargestSize);
        case Unit::Points: return std::min(value_ * kPixelsPerPoint, kLargestSize);
        case Unit::Twips: break;
    }
    return value_ == 0 ? 0 : std::clamp(value_ / kTwipsPerPoint * kPixelsPerPoint, kHairline, kLargestSize);
}

QString Size::text() const {
    const QString number = QString::number(value_, 'g', QLocale::FloatingPointShortest);
    switch (unit_) {
        case Unit::Default: return {};
        case Unit::Pixels: return "SIZE:" + number + "px";
        case Unit::Points: return "SIZE:" + number + "pt";
        case Unit::Twips: break;
    }
    return number;
}

int Classification::classOf(double value) const {
    const auto found = std::ranges::find_if(classes, [&](const ValueClass& each) { return value < each.below; });
    return found == classes.end() ? -1 : int(found - classes.begin());
}

QString Classification::captionOf(int index) const {
    const ValueClass& own = classes.at(index);
    if (!own.caption.isEmpty()) return own.caption;
    const auto text = [](double value) { return QString::number(value, 'g', 12); };
    if (index == 0) return "below " + text(own.below);
    const QString from = text(classes[index - 1].below);
    return std::isinf(own.below) ? from + " and more" : from + " – " + text(own.below);
}

void chooseMissingColors(Style& style, int ordinal) {
    const Hue& hue = kHues[unsigned(ordinal) % kHues.size()];
    fillIn(style.area.color, hue.fill);
    const bool outlineOnly = style.area.pattern == FillPattern::Clear;
    fillIn(style.area.outlineColor, outlineOnly ? QColor(hue.strong) : QColor(style.area.color.darker(160).rgb()));
    fillIn(style.line.color, hue.strong);
    fillIn(style.line.outlineColor, Qt::white);
    fillIn(style.marker.color, hue.strong);
    fillIn(style.marker.outlineColor, style.marker.color.darker(180).rgb());
    fillIn(style.label.color, LabelParams{}.color);
}

}  // namespace mappack
