#include "mappack/formats/table_file.h"

#include <cpl_conv.h>

#include "mappack/formats/dbf_file.h"
#include "mappack/formats/files.h"
#include "mappack/formats/gdal_support.h"

namespace mappack {

namespace {

std::vector<QStringList> readFirstSheet(const QString& path, std::size_t maxRows) {
    for (const std::string driver : {"XLS", "XLSX"}) {
        CPLSetThreadLocalConfigOption(("OGR_" + driver + "_HEADERS").c_str(), "DISABLE");
        CPLSetThreadLocalConfigOption(("OGR_" + driver + "_FIELD_TYPES").c_str(), "STRING");
    }
    constexpr const char* kDrivers[] = {"XLSX", "XLS", nullptr};
    const GdalDataset workbook = openVectorDataset(path, kDrivers);
    if (GDALDatasetGetLayerCount(workbook.get()) == 0) return {};
    OGRLayerH sheet = GDALDatasetGetLayer(workbook.get(), 0);
    const int columns = OGR_FD_GetFieldCount(OGR_L_GetLayerDefn(sheet));

    std::vector<QStringList> rows;
    while (const GdalFeature feature = nextFeature(sheet)) {
        const auto number = std::max(static_cast<std::size_t>(OGR_F_GetFID(feature.get())), rows.size() + 1);
        rows.resize(std::min(number, maxRows), QStringList(columns));
        if (number > maxRows) break;
        for (int i = 0; i < columns; ++i) rows.back()[i] = OGR_F_GetFieldAsString(feature.get(), i);
    }
    return rows;
}

TableFile readLiveRecords(const DbfFile& file) {
    TableFile result;
    for (std::size_t row = 0; row < file.recordCount(); ++row) {
        if (!file.isDeleted(row)) result.recordNumbers.push_back(static_cast<std::int64_t>(row) + 1);
    }
    const std::size_t rows = result.recordNumbers.size();
    std::vector<Column> columns;
    for (int field = 0; field < std::ssize(file.storedFields()); ++field) {
        const std::vector<Column> all = file.read({&field, 1});
        Column& live = columns.emplace_back(all[0].type(), rows);
        for (std::size_t row = 0; row < rows; ++row) live.set(row, all[0], result.recordNumbers[row] - 1);
        result.foreign.push_back(file.storedFields()[field].foreign);
    }
    result.table = AttributeTable(file.fields(), std::move(columns), rows);
    return result;
}

}  // namespace

std::vector<QStringList> readSheet(const QString& path, std::size_t maxRows) {
    return namingFile("open", path, [&] { return readFirstSheet(path, maxRows); });
}

TableFile readDbfTable(const QString& path) {
    return namingFile("open", path, [&] {
        os::recoverFileSet(toPath(path));
        return readLiveRecords(DbfFile(existingPath(path), {}));
    });
}

}  // namespace mappack
