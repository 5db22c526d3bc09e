#pragma once

#include "dbengine/area/use.h"
#include "dbengine/base/dates.h"
#include "dbengine/base/host.h"
#include "dbengine/dataset/engine.h"
#include "dbengine/dataset/file_dataset.h"
#include "platform/dataset/data_source.h"
#include "tests/dbengine/support/engine_test.h"

namespace dbengine {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Texts = std::vector<std::string>;

/// The text of the exception that `work` throws; empty for none.
template <class Work>
std::string refusalOf(Work work) {
    try {
        work();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

/// A whole engine whose errors are thrown and whose messages are collected, and a closed dataset on "t.dbf".
class DataSetTest : public EngineTest {
protected:
    DataSetTest() {
        InitEngine();
        SetRaiseOnError(true);
        dateSettings.decimalSeparator = dataset::DecimalSeparator = '.';
        hostHooks.showMessage = [this](const std::string& text, auto&&...) { messages.push_back(text); };
        table.Name = "table";
        table.SetDbfFileName(path("t.dbf"));
    }

    /// Writes "t.dbf" and leaves it closed.
    void write(const Fields& fields, const Rows& rows) const {
        create("t.dbf", fields, rows);
        CloseSelectedArea();
    }

    /// Opens `table` on five people, in no order of name or age.
    void openPeople() {
        write({{"NAME", 'C', 8}, {"AGE", 'N', 3}},
              {{"Dora", "40"}, {"Bob", "25"}, {"Eve", "31"}, {"Al", "25"}, {"Bobby", "58"}});
        table.Open();
    }

    /// Opens `other` on the same table.
    void openOther() {
        other.Name = "other";
        other.SetDbfFileName(table.DbfFileName());
        other.Open();
    }

    static std::string first(const TVkDbf& dataSet) { return dataSet.Fields()[0]->AsString(); }

    /// The first field of every visible record.
    static Texts column(TVkDbf& dataSet) {
        Texts values;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) values.push_back(first(dataSet));
        return values;
    }

    Texts messages;
    TVkDbf table;
    TVkDbf other;
};

}  // namespace dbengine
