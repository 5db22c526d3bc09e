#pragma once

#include "mappack/formats/shapefile.h"
#include "mappack/model/field.h"
#include "qrngis/filetools/placeholder_shapefile.h"

namespace qrngis {

/// A field as the structure editor lists it.
struct FieldRow {
    static constexpr int added = -1;

    int number = added;  ///< Its position, from 1, when the table was opened.
    QString name;
    QString type;
    int width = 0;
    int decimals = 0;
};

/// The type that a row names, in any case.
std::optional<mappack::FieldType> fieldTypeNamed(const QString& name);

/// The fields of a dBASE table, open for changing. Failures throw.
class TableStructure {
public:
    explicit TableStructure(const os::Path& table);

    const std::vector<FieldRow>& fields() const { return tlDBFInfo; }
    std::uint32_t recordCount() const { return recordCount_; }

    /// Why the table can't be given these fields, in words for the user: also a size that it would not hold as shown.
    std::optional<QString> refusalOf(const std::vector<FieldRow>& rows) const;
    /// Gives the table the fields of `rows`, which were not refused, all or nothing: those missing are deleted. What
    /// was not edited keeps its bytes. Nothing, with nothing written, when nothing differs; else a line for each name
    /// that the table stores otherwise, being too long for it.
    std::optional<QStringList> save(const std::vector<FieldRow>& rows) const;

private:
    /// The place of each row's field in the edited layer; -1 for a blank row.
    std::vector<int> edit(mappack::TGIS_LayerSHP& layer, const std::vector<FieldRow>& rows) const;
    const FieldRow& original(const FieldRow& row) const { return tlDBFInfo.at(row.number - 1); }
    bool isRedefined(const FieldRow& row) const;

    QString shapefile_;
    std::optional<PlaceholderShapefile> placeholder_;
    std::vector<FieldRow> tlDBFInfo;
    std::uint32_t recordCount_ = 0;
};

}  // namespace qrngis
