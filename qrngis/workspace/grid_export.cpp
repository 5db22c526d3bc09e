#include "qrngis/workspace/grid_export.h"

#include <xlsxwriter.h>

#include <QRegularExpression>

#include "platform/os/replace.h"
#include "platform/ui/dialogs.h"
#include "qrngis/workspace/xls_writer.h"

namespace qrngis {
namespace {

bool headsCodes(const QString& heading) {
    static const QRegularExpression codes(R"(GEOID|FIPS|^ZIP|^ZCTA|(FP|TRACTCE)\d*$)",
                                          QRegularExpression::CaseInsensitiveOption);
    return heading.contains(codes);
}

/// A workbook keeps 15 digits of a number.
bool isPlainNumber(const QString& text) {
    static const QRegularExpression number(R"(\A-?(0|[1-9]\d{0,14})(\.\d+)?\z)");
    return text.contains(number);
}

std::vector<SheetCell> cellsOf(const GridTexts& grid) {
    std::vector<SheetCell> cells;
    for (int row = 0; row < std::ssize(grid); ++row) {
        for (int column = 0; column < grid[row].size(); ++column) {
            const QString& text = grid[row][column];
            if (isPlainNumber(text) && !headsCodes(grid[row][0]) && !headsCodes(grid[0].value(column)))
                cells.push_back({row, column, text.toDouble()});
            else if (!text.isEmpty())
                cells.push_back({row, column, text});
        }
    }
    return cells;
}

lxw_error writeCell(lxw_worksheet* sheet, const SheetCell& cell) {
    if (cell.column >= LXW_COL_MAX) return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
    if (const auto* text = std::get_if<QString>(&cell.value))
        return worksheet_write_string(sheet, cell.row, cell.column, text->toUtf8().constData(), nullptr);
    return worksheet_write_number(sheet, cell.row, cell.column, std::get<double>(cell.value), nullptr);
}

lxw_error writeXlsx(const os::Path& file, const std::vector<SheetCell>& cells) {
    std::unique_ptr<lxw_workbook, decltype(&lxw_workbook_free)> workbook(workbook_new(file.c_str()), lxw_workbook_free);
    lxw_worksheet* sheet = workbook ? workbook_add_worksheet(workbook.get(), nullptr) : nullptr;
    if (!sheet) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (const SheetCell& cell : cells)
        if (const lxw_error error = writeCell(sheet, cell)) return error;
    return workbook_close(workbook.release());
}

QString csvField(QString text) {
    static const QRegularExpression special(R"([",\r\n]|^\s|\s$)");
    return text.contains(special) ? '"' + text.replace('"', "\"\"") + '"' : text;
}

void exportGrid(const GridTexts& grid, const ui::FileRequest& request,
                void (*write)(const os::Path&, const GridTexts&)) {
    const auto file = ui::chooseFileToSave(request);
    if (!file) return;
    write(*file, grid);
    ui::ShowMessage("done.");
}

}  // namespace

void writeWorkbook(const os::Path& file, const GridTexts& grid) {
    const std::vector<SheetCell> cells = cellsOf(grid);
    if (!os::equalsIgnoringCase(file.extension().native(), ".xlsx")) return os::replaceFile(file, xlsBytes(cells));
    os::replaceFileWith(file, [&](const os::Path& staged) {
        if (const lxw_error error = writeXlsx(staged, cells))
            throw std::runtime_error("Cannot write " + file.native() + ": " + lxw_strerror(error));
    });
}

void writeCsv(const os::Path& file, const GridTexts& grid) {
    std::string bytes = "\xEF\xBB\xBF";
    for (QStringList row : grid) {
        std::ranges::transform(row, row.begin(), csvField);
        bytes += row.join(',').toStdString() + "\r\n";
    }
    os::replaceFile(file, bytes);
}

void exportGridToExcel(const GridTexts& grid) {
    exportGrid(grid,
               {.title = "set save file name",
                .filter = "Excel file(*.xls,*.xlsx)|*.xls;*.xlsx|All fils(*.*)|*.*",
                .defaultExtension = "xls",
                .name = "SaveDialogExcel"},
               writeWorkbook);
}

void exportGridToCsv(const GridTexts& grid) {
    exportGrid(grid,
               {.title = "set csv file name",
                .filter = "csv file(*.csv)|*.csv|all file(*.*)|*.*",
                .defaultExtension = "csv",
                .name = "SaveDialogCSV"},
               writeCsv);
}

}  // namespace qrngis
