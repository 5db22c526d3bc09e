#include "tests/dbengine/index/indexed_table.h"

#include <thread>

#include "dbengine/base/dates.h"
#include "dbengine/expression/expression.h"
#include "dbengine/table/create.h"

namespace dbengine {
namespace {

void write(const Person& person, bool (*lock)(), void (*store)()) {
    while (!lock()) std::this_thread::yield();
    Record& record = currentArea()->UserRec;
    record.setText(1, person.name);
    record.setNumber(2, person.amount);
    record.setDate(3, person.born);
    store();
    const int code = errorState.DbfError;
    Unlock();
    errorState.DbfError = code;
}

}  // namespace

IndexedTable::IndexedTable() {
    InitWorkAreas();
    ParserInit();
    IndexInit();
    SetAutoErrorCheck(false);
    SetDateFormat(American);
    CreateDBF(table_, std::vector<TDbfFieldDesc>{{"NAME", 'C', 10}, {"AMOUNT", 'N', 9, 2}, {"BORN", 'D'}});
    open(1, true);
}

void IndexedTable::open(int area, bool exclusive) {
    Select(area);
    ASSERT_TRUE(UseTable({.fileName = table_, .exclusive = exclusive, .alias = "A" + std::to_string(area)}))
        << LastErrorText();
    if (os::findFile(mdx_)) {
        ASSERT_TRUE(SetIndexTo(""));
    }
}

void IndexedTable::append(const Person& person) {
    ClearRecord();
    write(person, ALock, Append);
}

void IndexedTable::replace(const Person& person) { write(person, RLock, Replace); }

void IndexedTable::appendNames(const std::vector<std::string>& names) {
    for (const std::string& name : names) append({name});
}

void IndexedTable::appendNumbered(int count) {
    for (int i = 0; i < count; ++i) append({std::to_string(1000 + i).substr(1), static_cast<double>(i)});
}

Records IndexedTable::walk() {
    Records records;
    for (GoTop(); !failed() && !dEOF(); Skip(1)) records.push_back(RecNo());
    return records;
}

Records IndexedTable::walk(const std::string& tag) {
    EXPECT_TRUE(SetOrderToTag(tag)) << tag << ": " << LastErrorText();
    return walk();
}

Records IndexedTable::walkBack() {
    Records records;
    for (GoBottom(); !failed() && !dBOF(); Skip(-1)) records.push_back(RecNo());
    return records;
}

int IndexedTable::errorOf(const std::function<void()>& command) {
    clearError();
    try {
        command();
    } catch (const EVarkelError& error) {
        errorState.DbfErrorText = error.what();
    }
    return errorState.DbfError;
}

}  // namespace dbengine
