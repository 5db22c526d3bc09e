#include "dbtool/controls/colour_names.h"

#include <QApplication>
#include <QPalette>

namespace dbtool {
namespace {

std::vector<std::pair<QString, QColor>> namedColours() {
    std::vector<std::pair<QString, QColor>> colours;
    for (const QString name : {"Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray", "Silver", "Red",
                               "Lime", "Yellow", "Blue", "Fuchsia", "Aqua", "White"}) {
        colours.emplace_back("cl" + name, QColor(name));
    }
    const QPalette desktop = QApplication::palette();
    colours.insert(colours.end(), {{"clMoneyGreen", QColor(0xC0DCC0)},
                                   {"clSkyBlue", QColor(0xA6CAF0)},
                                   {"clCream", QColor(0xFFFBF0)},
                                   {"clMedGray", QColor(0xA0A0A4)},
                                   {"clWindow", desktop.color(QPalette::Base)},
                                   {"clWindowText", desktop.color(QPalette::Text)},
                                   {"clBtnFace", desktop.color(QPalette::Button)},
                                   {"clBtnText", desktop.color(QPalette::ButtonText)},
                                   {"clBtnShadow", desktop.color(QPalette::Dark)},
                                   {"clHighlight", desktop.color(QPalette::Highlight)},
                                   {"clHighlightText", desktop.color(QPalette::HighlightedText)},
                                   {"clGrayText", desktop.color(QPalette::Disabled, QPalette::Text)},
                                   {"clInfoBk", desktop.color(QPalette::ToolTipBase)},
                                   {"clInfoText", desktop.color(QPalette::ToolTipText)}});
    return colours;
}

}  // namespace

QStringList colourNames() {
    QStringList names;
    for (const auto& [name, colour] : namedColours()) names << name;
    return names;
}

std::optional<QColor> colourNamed(const QString& wanted) {
    for (const auto& [name, colour] : namedColours()) {
        if (name.compare(wanted.trimmed(), Qt::CaseInsensitive) == 0) return colour;
    }
    return std::nullopt;
}

QString nameOfColour(const QColor& wanted) {
    for (const auto& [name, colour] : namedColours()) {
        if (colour == wanted) return name;
    }
    return QString::asprintf("$00%02X%02X%02X", wanted.blue(), wanted.green(), wanted.red());
}

}  // namespace dbtool
