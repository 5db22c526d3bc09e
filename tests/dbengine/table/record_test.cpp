#include "dbengine/base/dates.h"
#include "dbengine/base/strings.h"
#include "tests/dbengine/support/engine_test.h"

namespace dbengine {
namespace {

/// A record of one field.
struct Cell {
    explicit Cell(TDbfFieldDesc definition, std::string_view stored = "") : field(std::move(definition)) {
        field.offset = 1;
        bytes = ' ' + PadRight(stored, field.length);
    }
    Record record() { return {{&field, 1}, bytes}; }
    std::string stored() { return bytes.substr(1); }

    TDbfFieldDesc field;
    std::string bytes;
};

TDbfFieldDesc of(char type, int length, int decimals = 0) { return {"F", type, length, decimals}; }

using Records = EngineTest;

TEST_F(Records, ValuesAreStoredInTheirFieldsForm) {
    const std::tuple<TDbfFieldDesc, FieldValue, std::string> cases[] = {
        {of('C', 4), "abcdef", "abcd"},
        {of('C', 6), 12.5, "12.5  "},
        {of('N', 5), std::int64_t{123456}, "*****"},
        {of('N', 13), std::int64_t{360610001001}, " 360610001001"},
        {of('N', 20), "12345678901234567891", "12345678901234567891"},
        {of('N', 8, 2), std::int64_t{-7}, "   -7.00"},
        {of('F', 8, 2), "$1,234.567", " 1234.57"},
        {of('N', 3), std::monostate(), "   "},
        {of('L', 1), true, "T"},
        {of('L', 1), "no", "F"},
        {of('D', 8), Date{1940, 2, 29}, "19400229"},
        {of('D', 8), "02/29/40", "20400229"},
        {of('D', 8), "  /  /  ", "        "},
        {of('D', 8), "13/45/99", "        "},
    };
    for (const auto& [field, value, stored] : cases) {
        Cell cell(field, Replicate('9', field.length));
        cell.record().setValue(1, value);
        EXPECT_EQ(cell.stored(), stored) << typedText(value);
    }
}

TEST_F(Records, ADateShownWithoutItsCenturyKeepsIt) {
    Cell cell(of('D', 8), "19400309");
    cell.record().setDateText(1, cell.record().dateText(1));
    EXPECT_EQ(cell.stored(), "19400309");
}

TEST_F(Records, FieldsAreCopiedOrConverted) {
    dateSettings.CenturyOn = true;
    const std::tuple<TDbfFieldDesc, std::string, TDbfFieldDesc, std::string> cases[] = {
        {of('N', 6, 2), "+1.5  ", of('F', 6, 2), "+1.5  "},
        {of('N', 20), "98765432109876543210", of('N', 23, 2), "98765432109876543210.00"},
        {of('N', 6, 2), "-12.99", of('N', 4), " -12"},
        {of('N', 6, 2), " 12.99", of('N', 5, 1), " 13.0"},
        {of('F', 9, 2), " 1.25e+03", of('N', 5), " 1250"},
        {of('N', 3), "   ", of('N', 5, 1), "     "},
        {of('N', 3), "***", of('N', 5), "  ***"},
        {of('N', 6, 4), "123.45", of('N', 7, 4), " 123.45"},
        {of('F', 7, 2), "1.2e-05", of('F', 8, 2), " 1.2e-05"},
        {of('N', 6, 2), "123.45", of('C', 3), "***"},
        {of('N', 6, 2), "123.45", of('C', 8), "  123.45"},
        {of('C', 10), "abcdefghij", of('C', 5), "abcde"},
        {of('C', 14), "360610001001", of('N', 12), "360610001001"},
        {of('C', 10), "03/09/1940", of('D', 8), "19400309"},
        {of('C', 10), "soon", of('D', 8), "        "},
        {of('C', 1), "T", of('L', 1), "F"},
        {of('L', 1), "?", of('L', 1), "?"},
        {of('L', 1), "y", of('C', 2), "T "},
        {of('D', 8), "00000000", of('D', 8), "00000000"},
        {of('D', 8), "19400309", of('C', 10), "03/09/1940"},
        {of('D', 8), "19400309", of('C', 8), "03/09/40"},
        {of('D', 8), "19400309", of('N', 8), "        "},
        {of('M', 10), "         7", of('M', 10), "          "},
    };
    for (const auto& [from, stored, to, expected] : cases) {
        Cell source(from, stored);
        Cell target(to);
        target.record().copyField(1, source.record(), 1);
        EXPECT_EQ(target.stored(), expected) << from.type << " '" << stored << "' to " << to.type;
    }
}

}  // namespace
}  // namespace dbengine
