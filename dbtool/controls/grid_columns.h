#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/dataset/field.h"

namespace dbtool {

class TVkGrid;

enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };

/// How a column's cells, or its title, look. What is not set follows the grid and the field.
struct ColumnLook {
    std::optional<dataset::TAlignment> Alignment;
    std::optional<QColor> Color;
    std::optional<QFont> Font;
    std::optional<QColor> FontColor;
};

struct TVkColumn {
    /// Empty for a column without a field.
    QString FieldName;
    std::optional<QString> Caption{};
    std::optional<int> Width{};
    bool ReadOnly = false;
    TColumnButtonStyle ButtonStyle = cbsAuto;
    int DropDownRows = 7;
    ColumnLook Cells{};
    ColumnLook Title{};

    QString titleCaption() const { return Caption.value_or(FieldName); }
};

/// A grid's columns. Unless they are customized they are one for each field of its dataset.
struct TVkColumns {
    TVkGrid* Grid = nullptr;
    bool Customized = false;
    std::vector<TVkColumn> Items{};
};

/// The names of the values, in their order. An unknown name stands for the first value.
inline const QStringList alignmentNames = {"taLeftJustify", "taRightJustify", "taCenter"};
inline const QStringList buttonStyleNames = {"cbsAuto", "cbsEllipsis", "cbsNone"};
dataset::TAlignment alignmentNamed(const QString& name);
TColumnButtonStyle buttonStyleNamed(const QString& name);

Qt::Alignment toQt(dataset::TAlignment alignment);

/// Applies lines such as "cvColumn=0" and "cvWidthStr=80" to `columns`, adding to them as needed.
void readSavedColumns(const QStringList& lines, std::vector<TVkColumn>& columns);

/// Moves one element to another index, shifting those in between.
template <class Element>
void moveElement(std::vector<Element>& elements, int from, int to) {
    const auto at = [&](int index) { return elements.begin() + index; };
    from < to ? std::rotate(at(from), at(from + 1), at(to + 1)) : std::rotate(at(to), at(from), at(from + 1));
}

}  // namespace dbtool
