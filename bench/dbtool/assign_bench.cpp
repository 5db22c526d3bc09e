#include "bench/harness/harness.h"
#include "dbengine/dataset/engine.h"
#include "dbengine/dataset/file_dataset.h"
#include "dbtool/tables/table_commands.h"

// Setting one field in every record of a shared table, as the browse window does, while a production index of two tags
// is kept up to date: one on the field that changes, and one that it leaves alone.
BENCH_CASE(dbf_assign) {
    dbengine::InitEngine();
    const os::TemporaryFolder folder;
    dbengine::TVkDbf table;
    table.IndexList = {"AGE,F,F,AGE", "", "NAME,F,F,LAST+FIRST", ""};
    table.SetDbfFileName(bench::writableCopy("people.dbf", folder.path()).string());
    table.Open();
    for (auto _ : state) dbtool::assignField(table, "AGE", "30", [](auto, auto) {});
    state.SetLabel("AGE sums to " + bench::grouped(static_cast<long long>(table.Sum("AGE"))));
}
