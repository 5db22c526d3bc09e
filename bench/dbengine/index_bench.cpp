#include <cstdint>

#include "bench/harness/harness.h"
#include "dbengine/area/conditions.h"
#include "dbengine/area/info.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/use.h"
#include "dbengine/expression/expression.h"
#include "dbengine/index/commands.h"
#include "dbengine/index/find.h"
#include "platform/os/file.h"

using namespace dbengine;

namespace {

const std::string nameKey = "LAST+FIRST";

/// The engine with a private copy of people.dbf, which is opened exclusively.
class People {
public:
    People() {
        InitWorkAreas();
        ParserInit();
        IndexInit();
    }
    ~People() { CloseAllAreas(); }

    void open() const { UseTable({.fileName = table_, .exclusive = true}); }

private:
    os::TemporaryFolder folder_;
    os::Path table_ = bench::writableCopy("people.dbf", folder_.path());
};

long long countDistinctKeys() {
    const auto key = AssignExpr(nameKey);
    long long count = 0;
    std::string previous;
    for (GoTop(); !dEOF(); Skip(1)) {
        const std::string_view current = Evaluate(*key).text.view();
        count += current != previous;
        previous = current;
    }
    return count;
}

std::vector<std::string> keysToSeek() {
    const auto key = AssignExpr(nameKey);
    std::vector<std::string> keys;
    for (std::int64_t i = 1; i <= 100'000; ++i) {
        Go(static_cast<std::int32_t>(i * 2654435761 % RecCount() + 1));
        keys.push_back(SEvaluate(key.get()));
    }
    return keys;
}

}  // namespace

BENCH_CASE(dbf_scan) {
    const People people;
    long long count = 0;
    for (auto _ : state) {
        people.open();
        Set_Filter_To("AGE > 30 .AND. LAST = 'S'");
        for (GoTop(); !dEOF(); Skip(1)) ++count;
    }
    state.SetLabel(bench::grouped(count));
}

BENCH_CASE(dbf_index) {
    const People people;
    people.open();
    for (auto _ : state) IndexOnExpr(nameKey, "");
    state.SetLabel(bench::grouped(countDistinctKeys()) + " distinct keys");
}

BENCH_CASE(dbf_seek) {
    const People people;
    people.open();
    const std::vector<std::string> keys = keysToSeek();
    IndexOnExpr(nameKey, "");
    long long sum = 0;
    for (auto _ : state)
        for (const std::string& key : keys) sum += Find(key) ? RecNo() : 0;
    state.SetLabel("record numbers sum to " + bench::grouped(sum));
}
