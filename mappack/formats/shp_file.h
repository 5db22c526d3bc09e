#pragma once

#include "mappack/model/geometry_table.h"
#include "mappack/model/heights.h"
#include "mappack/model/parallel.h"
#include "platform/os/file.h"

namespace mappack {

/// An open ".shp" with its ".shx". Throws for files that are damaged.
class ShpFile {
public:
    explicit ShpFile(const os::Path& path);

    std::string_view header() const { return header_; }
    int typeCode() const;
    std::size_t recordCount() const { return records_.size(); }

    /// Heights and measures are left out.
    GeometryTable readGeometries(const Progress& progress) const;
    /// Those of a file whose type has them, as they are stored; measures only if some record has them. Empty for
    /// another file.
    HeightsAndMeasures readHeights(const Progress& progress) const;

    /// A record without its number and length, as it is stored.
    std::size_t contentSize(Row row) const { return records_[row].size; }
    void readContent(Row row, char* to) const { file_.readExactlyAt(records_[row].offset, {to, contentSize(row)}); }

private:
    struct Record {
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };

    void readIndex(const os::Path& path);
    template <typename Visit>
    void forEachContent(const Progress& progress, Visit&& visit) const;

    os::File file_;
    std::string header_;
    std::vector<Record> records_;
};

}  // namespace mappack
