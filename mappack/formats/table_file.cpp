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
    std::vector<Row> live;
    for (Row row = 0; row < file.recordCount(); ++row) {
        if (file.isDeleted(row)) continue;
        live.push_back(row);
        result.recordNumbers.push_back(std::int64_t{row} + 1);
    }
    std::vector<int> fields;
    for (const DbfField& stored : file.storedFields()) {
        fields.push_back(static_cast<int>(fields.size()));
        result.foreign.push_back(stored.foreign);
    }
    result.table = AttributeTable(file.fields(), file.read(fields, live), live.size());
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
