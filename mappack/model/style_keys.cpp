#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>

#include "mappack/model/error.h"
#include "mappack/model/style.h"

namespace mappack {
namespace {

/// Calls `visit(key, member...)` for every scalar setting, with that member of each of `styles`.
template <class Visit, class... Styles>
void forEachSetting(Visit visit, Styles&... styles) {
    visit("Transparency", styles.transparency...);
    visit("Area.Color", styles.area.color...);
    visit("Area.Pattern", styles.area.pattern...);
    visit("Area.OutlineColor", styles.area.outlineColor...);
    visit("Area.OutlineWidth", styles.area.outlineWidth...);
    visit("Area.ShowLegend", styles.area.showLegend...);
    visit("Line.Color", styles.line.color...);
    visit("Line.Style", styles.line.style...);
    visit("Line.Width", styles.line.width...);
    visit("Line.OutlineColor", styles.line.outlineColor...);
    visit("Line.OutlineWidth", styles.line.outlineWidth...);
    visit("Line.ShowLegend", styles.line.showLegend...);
    visit("Marker.Color", styles.marker.color...);
    visit("Marker.Style", styles.marker.style...);
    visit("Marker.Size", styles.marker.size...);
    visit("Marker.OutlineColor", styles.marker.outlineColor...);
    visit("Marker.OutlineWidth", styles.marker.outlineWidth...);
    visit("Marker.ShowLegend", styles.marker.showLegend...);
    visit("Label.Field", styles.label.field...);
    visit("Label.Value", styles.label.value...);
    visit("Label.Visible", styles.label.visible...);
    visit("Label.Color", styles.label.color...);
    visit("Label.FontSize", styles.label.fontSize...);
    visit("Label.Bold", styles.label.bold...);
    visit("Label.Width", styles.label.width...);
    visit("Label.Height", styles.label.height...);
    visit("Label.MinScaleDenominator", styles.label.minScaleDenominator...);
    visit("Label.MaxScaleDenominator", styles.label.maxScaleDenominator...);
    visit("Classes.Field", styles.classification.field...);
    visit("Classes.Title", styles.classification.title...);
}

QStringList namesOf(FillPattern) {
    return {"Solid", "Clear", "Horizontal", "Vertical", "FDiagonal", "BDiagonal", "Cross", "DiagCross"};
}
QStringList namesOf(LineStyle) { return {"Solid", "Dash", "Dot", "Clear"}; }
QStringList namesOf(MarkerStyle) { return {"Circle", "Box", "TriangleUp", "TriangleDown"}; }
QStringList namesOf(bool) { return {"No", "Yes"}; }

template <class T>
concept Choice = std::is_enum_v<T> || std::is_same_v<T, bool>;

QString toText(Choice auto value) { return namesOf(value).at(int(value)); }
QString toText(int value) { return QString::number(value); }
QString toText(double value) { return QString::number(value, 'f', QLocale::FloatingPointShortest); }
QString toText(const QString& value) { return QString(value).replace('\n', "<br>"); }
QString toText(const Size& value) { return value.text(); }

QString toText(const QColor& color) {
    if (!color.isValid()) return {};
    const QString opaque = QString("%1:%2:%3").arg(color.red()).arg(color.green()).arg(color.blue());
    return color.alpha() == 255 ? opaque : opaque + ':' + QString::number(color.alpha());
}

template <Choice T>
bool read(const QString& text, T& value) {
    const QStringList names = namesOf(value);
    const auto found =
        std::ranges::find_if(names, [&](const QString& name) { return !name.compare(text, Qt::CaseInsensitive); });
    if (found == names.end()) return false;
    value = T(found - names.begin());
    return true;
}

bool read(const QString& text, int& percent) {
    bool ok = false;
    percent = text.toInt(&ok);
    return ok && percent >= 0 && percent <= 100;
}

bool read(const QString& text, double& value) {
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && !std::isnan(value);
}

bool read(const QString& text, QString& value) {
    value = text;
    return true;
}

bool read(const QString& text, Size& value) {
    value = Size(text);
    return text.isEmpty() || !value.isDefault();
}

bool read(const QString& text, QColor& color) {
    color = QColor();
    if (text.isEmpty()) return true;
    const QStringList pieces = text.split(':');
    if (pieces.size() != 3 && pieces.size() != 4) return false;
    int channels[] = {0, 0, 0, 255};
    for (int i = 0; i < pieces.size(); ++i) {
        bool ok = false;
        channels[i] = pieces[i].toInt(&ok);
        if (!ok || channels[i] < 0 || channels[i] > 255) return false;
    }
    color = QColor(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

bool read(const QString& text, ValueClass& value) {
    value.caption = text.section(',', 2).trimmed();
    return read(text.section(',', 0, 0).trimmed(), value.below) &&
           read(text.section(',', 1, 1).trimmed(), value.color) && value.color.isValid();
}

QString toText(const ValueClass& value) {
    const QString range = toText(value.below) + ',' + toText(value.color);
    return value.caption.isEmpty() ? range : range + ',' + toText(value.caption);
}

QString classKey(std::size_t index) { return "Class." + QString::number(index + 1); }

}  // namespace

StyleKeys styleToKeys(const Style& style) {
    StyleKeys keys;
    const Style plain;
    forEachSetting(
        [&](const char* key, const auto& value, const auto& usual) {
            if (value != usual) keys.emplace_back(key, toText(value));
        },
        style, plain);
    const auto& classes = style.classification.classes;
    for (std::size_t i = 0; i < classes.size(); ++i) keys.emplace_back(classKey(i), toText(classes[i]));
    return keys;
}

Style styleFromKeys(const StyleKeys& keys, Style base) {
    std::map<QString, QString> values;
    for (const auto& [key, value] : keys) values[key.trimmed().toLower()] = value.trimmed();

    const auto take = [&](const QString& key, auto& member) {
        const auto found = values.find(key.toLower());
        if (found == values.end()) return false;
        if (!read(found->second, member)) {
            throw Error(QString("\"%1\" is no valid value for %2.").arg(found->second, key));
        }
        return true;
    };
    forEachSetting(take, base);

    std::vector<ValueClass> classes;
    for (ValueClass next; take(classKey(classes.size()), next);) classes.push_back(next);
    std::ranges::stable_sort(classes, {}, &ValueClass::below);
    if (!classes.empty()) base.classification.classes = std::move(classes);
    return base;
}

}  // namespace mappack
