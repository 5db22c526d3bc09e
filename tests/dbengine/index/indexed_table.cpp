#include "tests/dbengine/index/indexed_table.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "dbengine/base/dates.h"
#include "dbengine/base/strings.h"
#include "dbengine/expression/bcd.h"
#include "dbengine/expression/expression.h"
#include "dbengine/table/create.h"
#include "tests/support/processes.h"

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

std::string hexOf(std::string_view bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string hex;
    for (const auto byte : bytes) {
        hex += digits[static_cast<unsigned char>(byte) >> 4];
        hex += digits[static_cast<unsigned char>(byte) & 15];
    }
    return hex;
}

}  // namespace

std::map<std::string, TagEntries> perlTagEntries(const std::string& mdx, const Tags& tags) {
    std::vector<std::string> command = {"perl", "-MXBase::Index", "-e", R"(my $file = shift; for my $tag (@ARGV) {
        my $i = XBase::Index->new($file, tag => $tag); $i->prepare_select;
        while (my ($key, $record) = $i->fetch) { print "$tag ", unpack("H*", $key), " $record\n" } })",
                                        mdx};
    for (const TTagInfo& tag : tags) command.push_back(tag.name);
    std::map<std::string, TagEntries> entries;
    for (const TTagInfo& tag : tags) entries[tag.name];
    std::istringstream lines(test::outputOf(command));
    for (std::string tag, key; lines >> tag >> key;) lines >> entries[tag].emplace_back(key, 0).second;
    return entries;
}

std::string expectedKey(const std::string& tag) {
    const Record& record = currentArea()->UserRec;
    if (tag == "NUMBER") {
        const Bcd key = RealToBcd(std::stod(std::string(trim(record.stored(2)))), 2);
        return hexOf({reinterpret_cast<const char*>(&key), sizeof key});
    }
    if (tag == "DATE") {
        const std::string stored(record.stored(3));
        const std::chrono::year_month_day date{std::chrono::year(std::stoi(stored.substr(0, 4))),
                                               std::chrono::month(std::stoul(stored.substr(4, 2))),
                                               std::chrono::day(std::stoul(stored.substr(6, 2)))};
        const double julianDay = std::chrono::sys_days(date).time_since_epoch().count() + 2440588;
        return hexOf({reinterpret_cast<const char*>(&julianDay), sizeof julianDay});
    }
    return hexOf(std::string(record.stored(1)) + std::string(tag == "DOWN" ? 0 : 90, ' '));
}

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
