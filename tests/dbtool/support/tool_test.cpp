#include "tests/dbtool/support/tool_test.h"

#include <sstream>

#include "dbengine/dataset/engine.h"
#include "tests/support/processes.h"

namespace dbtool {

using namespace dbengine;

namespace {

Lines split(const std::string& text, char separator) {
    Lines parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    return parts;
}

}  // namespace

ToolTest::ToolTest() {
    InitEngine();
    SetRaiseOnError(true);
    SetTableLevel(dBase3);
}

Lines ToolTest::fileNames() const {
    Lines names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

std::string ToolTest::create(const std::string& name, const Lines& fields, const Lines& rows, const Lines& tags) const {
    TVkDbf table;
    table.DbfFields = fields;
    table.IndexList = tags;
    table.CreateAndOpen(path(name) + " EXCLUSIVE");
    for (const std::string& row : rows) {
        table.Append();
        for (std::size_t n = 0; const std::string& value : split(row, '|')) table.Fields()[n++]->SetAsString(value);
        table.Post();
    }
    return path(name);
}

std::string ToolTest::createPeople(const Lines& tags) const {
    return create("people.dbf", {"NAME,C,8,0", "AGE,N,3,0", "BORN,D,8,0", "OK,L,1,0", "NOTE,M,10,0"},
                  {"Cy|85|03/04/1940|T|old", "Ann|34|01/02/1991|F|", "Bob|51||T|two"}, tags);
}

Lines ToolTest::readIndependently(const std::string& name) const {
    constexpr const char* script = R"(
import sys, dbfread
table = dbfread.DBF(sys.argv[1], encoding='cp437')
print('|'.join(table.field_names))
for record in table:
    print('|'.join('' if value is None else str(value).replace('\r\n', '/') for value in record.values()))
)";
    return split(test::python(script, {path(name)}), '\n');
}

Lines ToolTest::inOrderOf(const std::string& name, const std::string& tag) const {
    TVkDbf table;
    table.CreateAndOpen(path(name));
    table.SetOrderToTag(tag);
    Lines values;
    for (table.First(); !table.Eof(); table.Next()) values.push_back(table.Fields()[0]->AsString());
    return values;
}

}  // namespace dbtool
