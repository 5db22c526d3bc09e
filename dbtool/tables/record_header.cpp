#include "dbtool/tables/record_header.h"

#include "dbengine/base/numbers.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbtool/tables/engine_calls.h"
#include "platform/os/replace.h"

namespace dbtool {

using namespace dbengine;

namespace {

std::string declarationOf(const TDbfFieldDesc& field) {
    switch (field.type) {
        case 'C': return "string[" + IntToStrW(field.length, 3) + "];";
        case 'D': return "string[10];     { Date field }";
        case 'L': return "Boolean;";
        case 'M': return "LongInt;        { Memo field record pointer }";
    }
    const std::string width = std::to_string(field.length);
    if (field.decimals == 0) return "LongInt;        { width = " + width + "}";
    return "Real;           { width = " + width + ", decimals = " + std::to_string(field.decimals) + "}";
}

}  // namespace

std::string writeRecordHeader(const std::string& table) {
    const std::string header = ForceExt(table, "inc");
    const std::string fileName = JustFileName(table);
    const std::string base = asciiUpper(fileName.substr(0, fileName.find('.')));

    std::vector<std::string> lines = {"{ " + header + " }",
                                      "",
                                      "{$ifdef WIN32}",
                                      " {$A-}  {byte alignment}",
                                      "{$else}",
                                      " {$ifdef LINUX}",
                                      "  {$A-}  {byte alignment}",
                                      " {$endif}",
                                      "{$endif}",
                                      "",
                                      "type",
                                      "  " + base + "_Record = Record",
                                      "     Deleted         : Boolean;"};
    for (const TDbfFieldDesc& field : readStructure(table)) {
        lines.push_back(PadRight("     _" + field.name, 20) + " : " + declarationOf(field));
    }
    lines.insert(lines.end(), {"  end;", "", "var " + os::foldCase(base) + "Ptr : ^" + base + "_record;", ""});

    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    os::replaceFile(header, text);
    return base;
}

}  // namespace dbtool
