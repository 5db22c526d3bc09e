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
    // The values that were replaced, so that a command that fails halfway changes no record.
    std::vector<std::pair<std::int32_t, std::string>> replaced;
    bool whole = false;
    const auto assign = [&] {
        if (order != 0) table.SetOrderTo(0);
        for (const std::int32_t recNo : visible) {
            table.Go(recNo);
            if (failed()) return;
            std::string before = table.GetCField(fieldName);
            table.SetCField(fieldName, value);
            table.Post();
            if (failed()) return;
            replaced.emplace_back(recNo, std::move(before));
            pace.step();
        }
        whole = true;
    };
    const auto putBack = [&] {
        const UncheckedScope unchecked;
        table.Cancel();
        keepingError([&] {
            for (auto entry = replaced.rbegin(); entry != replaced.rend() && !failed(); ++entry) {
                table.Go(entry->first);
                if (failed()) break;
                table.SetCField(fieldName, entry->second);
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
