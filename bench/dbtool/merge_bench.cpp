#include <set>

#include "bench/harness/harness.h"
#include "dbengine/dataset/engine.h"
#include "dbtool/tables/merge.h"
#include "dbtool/tables/restructure.h"

namespace {

/// All fields of people.dbf, and seven of blocks.dbf.
std::vector<std::string> joinedFields(dbtool::TableMerge& merge) {
    const std::set<std::string> wanted = {"STATE", "COUNTY", "NAME", "POP", "HOUSEHOLDS", "INCOME", "ALAND"};
    std::vector<std::string> fields;
    for (const std::string& line : merge.fieldLines(1)) fields.push_back("100" + line);
    for (const std::string& line : merge.fieldLines(2)) {
        if (wanted.contains(line.substr(0, line.find(',')))) fields.push_back("200" + line);
    }
    return fields;
}

}  // namespace

BENCH_CASE(dbf_join) {
    dbengine::InitEngine();
    const os::TemporaryFolder folder;
    const std::string people = bench::writableCopy("people.dbf", folder.path());
    const std::string blocks = bench::writableCopy("blocks.dbf", folder.path());
    // Both tables have an INCOME, and a merge refuses two output fields of one name.
    std::vector<std::string> names;
    for (const auto& field : dbtool::readStructure(people))
        names.push_back(field.name == "INCOME" ? "PAY" : field.name);
    dbtool::renameTableFields(people, names);

    const std::string output = folder / "out.dbf";
    for (auto _ : state) {
        dbtool::TableMerge merge(people, blocks);
        merge.run({.output = output, .fields = joinedFields(merge), .key1 = "GEOID", .key2 = "GEOID"},
                  [](auto, auto) {});
    }
    dbengine::TVkDbf result;
    result.CreateAndOpen(output + " EXCLUSIVE");
    state.SetLabel("POP " + bench::grouped(static_cast<long long>(result.Sum("POP"))));
}
