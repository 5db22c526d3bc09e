#include "dbtool/controls/grid_columns.h"

#include "dbtool/controls/colour_names.h"

namespace dbtool {
namespace {

constexpr int maxSavedColumn = 1000;

int indexOfName(const QStringList& names, const QString& name) {
    for (int index = 0; index < names.size(); ++index) {
        if (names[index].compare(name.trimmed(), Qt::CaseInsensitive) == 0) return index;
    }
    return 0;
}

void readColour(const QString& name, std::optional<QColor>& colour) {
    if (const std::optional<QColor> known = colourNamed(name)) colour = known;
}

/// From "name,colour,flags".
void readFont(const QString& value, ColumnLook& look) {
    const int flags = value.section(',', 2).toInt();
    QFont font(value.section(',', 0, 0), flags & 0xFF);
    font.setBold(flags & 0x100);
    font.setItalic(flags & 0x200);
    font.setUnderline(flags & 0x400);
    font.setStrikeOut(flags & 0x800);
    look.Font = font;
    readColour(value.section(',', 1, 1), look.FontColor);
}

void readProperty(const QString& key, const QString& value, TVkColumn& column) {
    if (key == "cvFieldNameStr") column.FieldName = value;
    if (key == "cvWidthStr") column.Width = value.toInt();
    if (key == "cvReadOnlyStr") column.ReadOnly = value.toUpper() == "TRUE";
    if (key == "cvColorStr") readColour(value, column.Cells.Color);
    if (key == "cvFontStr") readFont(value, column.Cells);
    if (key == "cvAlignmentStr") column.Cells.Alignment = alignmentNamed(value);
    if (key == "cvTitleCaptionStr") column.Caption = value;
    if (key == "cvTitleColorStr") readColour(value, column.Title.Color);
    if (key == "cvTitleFontStr") readFont(value, column.Title);
    if (key == "cvTitleAlignmentStr") column.Title.Alignment = alignmentNamed(value);
}

}  // namespace

dataset::TAlignment alignmentNamed(const QString& name) {
    return dataset::TAlignment(indexOfName(alignmentNames, name));
}

TColumnButtonStyle buttonStyleNamed(const QString& name) {
    return TColumnButtonStyle(indexOfName(buttonStyleNames, name));
}

Qt::Alignment toQt(dataset::TAlignment alignment) {
    const bool right = alignment == dataset::taRightJustify;
    return Qt::AlignVCenter | (alignment == dataset::taCenter ? Qt::AlignHCenter
                               : right                        ? Qt::AlignRight
                                                              : Qt::AlignLeft);
}

void readSavedColumns(const QStringList& lines, std::vector<TVkColumn>& columns) {
    if (columns.size() == 1 && columns[0].FieldName.isEmpty() && columns[0].titleCaption().isEmpty()) columns.clear();
    std::optional<std::size_t> selected;
    for (const QString& line : lines) {
        const QString key = line.section('=', 0, 0);
        const QString value = line.section('=', 1);
        if (key == "cvColumn") {
            selected = std::clamp(value.toInt(), 0, maxSavedColumn);
            columns.resize(std::max(columns.size(), *selected + 1));
        } else if (selected) {
            readProperty(key, value, columns[*selected]);
        }
    }
}

}  // namespace dbtool
