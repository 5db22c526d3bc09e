#include "dbtool/tables/table_commands.h"

#include "dbengine/area/cursor.h"
#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/dataset/finally.h"
#include "dbtool/tables/engine_calls.h"

namespace dbtool {

using namespace dbengine;

namespace {

std::string extensionOf(const std::string& fileName) { return asciiUpper(SplitPath(fileName).extension); }

/// What a table forgets when it is opened anew.
class TableView {
public:
    explicit TableView(TVkDbf& table)
        : index_(table.Mdx()), tag_(table.CurrentTag()), filter_(table.Filter()), recNo_(table.RecNo()) {}

    void restoreIndex(TVkDbf& table) const {
        if (index_.empty()) return;
        checked([&] { table.SetIndexTo(index_); });
        checked([&] { table.SetOrderToTag(tag_); });
    }

    void restore(TVkDbf& table) const {
        restoreIndex(table);
        if (!filter_.empty()) table.SetFilterTo(filter_);
        returnTo(table, recNo_);
    }

private:
    std::string index_;
    std::string tag_;
    std::string filter_;
    std::int32_t recNo_;
};

bool takeExclusively(TVkDbf& table) {
    try {
        checked([&] { table.SetExclusive(true); });
    } catch (const EVarkelError&) {
        if (!table.Active()) throw;
        return false;
    }
    return table.ALock();
}

void appendFrom(TVkDbf& table, const std::string& fileName, FileFormat format) {
    if (!FileExistsDb(fileName)) return SetError(errFileNotFound, fileName + " [Import]");
    switch (format) {
        case FileFormat::Table: return table.AppendFrom(fileName);
        case FileFormat::Delimited: return void(table.AppendFromDelimited(fileName));
        case FileFormat::FixedWidth: return table.AppendFromSDF(fileName);
    }
}

/// A scan in the order of a shared index is many times faster under one lock than under one for each record.
IndexLock lockForScan(TVkDbf& table) {
    table.CheckArea("lockForScan");
    return IndexLock(IndexHooks.IndexReadLock);
}

std::vector<std::int32_t> visibleRecords(TVkDbf& table) {
    const IndexLock lock = lockForScan(table);
    std::vector<std::int32_t> numbers;
    for (table.GoTop(); !table.dEOF(); table.Skip(1)) numbers.push_back(table.RecNo());
    return numbers;
}

void copyTo(TVkDbf& table, const std::string& fileName, FileFormat format) {
    const IndexLock lock = lockForScan(table);
    switch (format) {
        case FileFormat::Table: return table.CopyTo(fileName);
        case FileFormat::Delimited: return void(table.CopyToDelimitedWithList(fileName));
        case FileFormat::FixedWidth: return table.CopyToSDF(fileName);
    }
}

}  // namespace

std::optional<FileFormat> importFormatOf(const std::string& fileName) {
    const std::string extension = extensionOf(fileName);
    if (extension == ".DBF") return FileFormat::Table;
    if (extension == ".CSV") return FileFormat::Delimited;
    if (extension == ".TXT") return FileFormat::FixedWidth;
    return std::nullopt;
}

std::optional<FileFormat> exportFormatOf(const std::string& fileName) {
    return extensionOf(fileName) == ".SDF" ? FileFormat::FixedWidth : importFormatOf(fileName);
}

void exportRecords(TVkDbf& table, const std::string& fileName, FileFormat format) {
    const dataset::ControlsDisabledScope quiet(table);
    const std::int32_t recNo = table.RecNo();
    table.GoTop();
    withFinally([&] { checked([&] { copyTo(table, fileName, format); }); }, [&] { returnTo(table, recNo); });
}

bool importRecords(TVkDbf& table, const std::string& fileName, FileFormat format) {
    const TableView view(table);
    bool locked = false;
    withFinally(
        [&] {
            locked = takeExclusively(table);
            if (!locked) return;
            view.restoreIndex(table);
            checked([&] { appendFrom(table, fileName, format); });
            table.UnLock();
        },
        [&] {
            checked([&] { table.SetExclusive(false); });
            if (table.Active()) view.restore(table);
        });
    return locked;
}

void assignField(TVkDbf& table, std::string_view fieldName, std::string_view value, const RecordProgress& progress) {
    const dataset::ControlsDisabledScope quiet(table);
    const std::vector<std::int32_t> visible = visibleRecords(table);
    PacedProgress pace(progress, static_cast<std::int32_t>(visible.size()));
    // Going to a record by its number is slow in a tag with many equal keys.
    const int order = table.CurrentOrder();
    // The values that were replaced, in the order of `visible`, so that a command that fails halfway changes no
    // record. They are kept end to end: a table of millions of records must not need a string for each.
    std::string replaced;
    std::vector<std::size_t> ends;
    ends.reserve(visible.size());
    bool whole = false;
    const auto assign = [&] {
        if (order != 0) table.SetOrderTo(0);
        for (const std::int32_t recNo : visible) {
            table.Go(recNo);
            if (failed()) return;
            const std::string before = table.GetCField(fieldName);
            table.SetCField(fieldName, value);
            table.Post();
            if (failed()) return;
            replaced += before;
            ends.push_back(replaced.size());
            pace.step();
        }
        whole = true;
    };
    const auto putBack = [&] {
        const UncheckedScope unchecked;
        table.Cancel();
        keepingError([&] {
            for (std::size_t done = ends.size(); done > 0 && !failed(); --done) {
                table.Go(visible[done - 1]);
                if (failed()) break;
                const std::size_t begin = done > 1 ? ends[done - 2] : 0;
                table.SetCField(fieldName, std::string_view(replaced).substr(begin, ends[done - 1] - begin));
                table.Post();
            }
        });
    };
    withFinally([&] { checked(assign); },
                [&] {
                    if (!whole) putBack();
                    table.Cancel();
                    if (order != 0) table.SetOrderTo(order);
                    table.GoTop();
                });
}

void returnTo(TVkDbf& table, std::int32_t recNo) {
    recNo >= 1 && recNo <= table.RecCount() ? table.Go(recNo) : table.GoTop();
}

}  // namespace dbtool
