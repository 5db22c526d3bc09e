#include "dbengine/area/edit.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/pack.h"
#include "dbengine/area/use.h"
#include "dbengine/dataset/engine.h"
#include "dbengine/expression/expression.h"
#include "dbengine/index/commands.h"
#include "dbengine/index/find.h"
#include "dbengine/memo/blob.h"
#include "dbengine/memo/memo.h"
#include "dbengine/memo/memo_text.h"
#include "dbengine/table/create.h"
#include "dbengine/table/level.h"
#include "tests/fuzz/targets/targets.h"
#include "tests/support/folders.h"

namespace fuzz {
namespace {

using namespace dbengine;

constexpr int levels[] = {dBase3, dBase4, foxPro, level7};
constexpr int mostRecords = 300;

/// A fresh engine, and a folder for the table "t.dbf".
struct Engine {
    Engine() {
        InitEngine();
        ErrorCheckOff();
    }
    ~Engine() { InitWorkAreas(); }

    bool open() const { return UseTable({table, true, "T"}); }
    os::Path beside(const std::string& extension) const { return os::companion(table, extension); }

    void create(int level, int records, bool withMemo) const {
        std::vector<TDbfFieldDesc> fields{{"NAME", 'C', 60}, {"POP", 'N', 12, 2}, {"BORN", 'D', 8}, {"OK", 'L', 1}};
        if (withMemo) fields.push_back({"NOTE", 'M', 10});
        SetTableLevel(level);
        CreateDBF(table, fields);
        open();
        for (int n = 0; n < records; ++n) {
            ClearRecord();
            Record& record = currentArea()->UserRec;
            record.setText(1, "name " + std::to_string(n * 7 % 40));
            record.setText(2, std::to_string(n * 31 % 17) + ".25");
            record.setText(3, "19400229");
            if (withMemo) record.setMemoBlock(5, AddMemo(std::string(size_t(n) * 300 + 1, 'm') + "\r\n"));
            Append();
        }
    }

    test::TemporaryFolder folder;
    os::Path table = folder / "t.dbf";
};

void forEachRecord(const std::function<void(Record&)>& visit) {
    GoTop();
    for (int n = 0; n < mostRecords && !failed() && !dEOF(); ++n, Skip(1)) visit(currentArea()->UserRec);
}

/// Some failures are thrown and the rest recorded; either is a fair answer to a damaged file.
void attempt(const std::function<void()>& work) try { work(); } catch (const std::runtime_error&) {
}

void table(const std::string& input) {
    const Engine engine;
    os::writeFile(engine.table, input);
    attempt([&] {
        if (!engine.open()) return;
        forEachRecord([](Record& record) {
            for (int n = 1; n <= record.fieldCount(); ++n) EvalStr(record.field(n).name);
        });
        ClearRecord();
        Append();
        DeleteRec();
        Pack();
    });
}

std::vector<std::string> tableSeeds() {
    std::vector<std::string> seeds{os::readFile(test::sample("land.dbf"))};
    for (const int level : levels) {
        const Engine engine;
        engine.create(level, 3, false);
        CloseAllAreas();
        seeds.push_back(os::readFile(engine.table));
    }
    return seeds;
}

/// The first byte chooses the table's level, and the rest is its memo file.
void memo(const std::string& input) {
    if (input.empty()) return;
    const int level = levels[input[0] & 3];
    const Engine engine;
    engine.create(level, 3, true);
    CloseAllAreas();
    os::writeFile(engine.beside(MemoExt(level)), input.substr(1));
    attempt([&] {
        if (!engine.open()) return;
        forEachRecord([](Record& record) {
            const std::int32_t block = record.memoBlock(5);
            if (const auto lines = GetMemo(block)) EditMemo(block, *lines);
            DeleteBlob(block);
            clearError();
        });
        AddMemo(std::string(700, 'n'));
        PackMemofile();
    });
}

std::vector<std::string> memoSeeds() {
    std::vector<std::string> seeds;
    for (const int level : levels) {
        const Engine engine;
        engine.create(level, 3, true);
        CloseAllAreas();
        seeds.push_back(char(seeds.size()) + os::readFile(engine.beside(MemoExt(level))));
    }
    return seeds;
}

void index(const std::string& input) {
    const Engine engine;
    engine.create(dBase4, 40, false);
    os::writeFile(engine.beside(".mdx"), input);
    attempt([&] {
        if (!SetIndexTo("")) return;
        for (int order = 1; order <= MdxTagCount(); ++order) {
            Set_Order_To(order);
            forEachRecord([](Record&) {});
            Find("name 2");
            GoBottom();
            Skip(-5);
        }
        currentArea()->UserRec.setText(1, "changed");
        Replace();
        for (int n = 0; n < 20; ++n) Append();
    });
}

std::vector<std::string> indexSeeds() {
    const Engine engine;
    engine.create(dBase4, 40, false);
    const TTagInfo tags[] = {{"NAME", "NAME"}, {"POP", "POP", "POP > 3", true}, {"BORN", "BORN", "", false, true}};
    MakeIndex(tags, "");
    return {os::readFile(engine.beside(".mdx"))};
}

void expression(const std::string& input) {
    // No expression changes the table, so one serves all runs.
    static const Engine engine;
    if (!exists(engine.table)) engine.create(dBase4, 2, true);
    if (!currentArea()) engine.open();
    attempt([&] { EvalStr(input); });
}

std::vector<std::string> expressionSeeds() {
    return {"UPPER(SUBSTR(NAME,2,3))+STR(POP*2^3,10,2)+DTOS(BORN+30)",
            "IIF(.NOT.OK.AND.'a'$NOTE,LEN(TRIM(NAME)),VAL('1.5'))",
            "CTOD('01/02/03')-DATE()>=ROUND(T->POP,1).OR.DELETED()",
            "REPLICATE(CHR(65),RECNO())+SPACE(3)+LEFT(DTOC(BORN),2)+RIGHT(LOWER(NAME),4)"};
}

}  // namespace

std::vector<Target> engineTargets() {
    return {{"table", table, tableSeeds},
            {"memo", memo, memoSeeds},
            {"index", index, indexSeeds},
            {"expression", expression, expressionSeeds}};
}

}  // namespace fuzz
