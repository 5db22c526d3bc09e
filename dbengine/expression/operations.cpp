#include "dbengine/expression/operations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "dbengine/base/dates.h"
#include "dbengine/base/error.h"
#include "dbengine/base/numbers.h"
#include "dbengine/base/strings.h"
#include "dbengine/expression/expression_error.h"
#include "dbengine/expression/field_access.h"
#include "dbengine/expression/julian.h"
#include "dbengine/expression/text_functions.h"

namespace dbengine {
namespace {

using Values = ExprValue*;

constexpr std::size_t shortestAbbreviation = 4;
constexpr int defaultStrWidth = 10;

/// The value cut toward zero, held within what a 64-bit integer can take and negate.
std::int64_t whole(const ExprValue& value) {
    constexpr double limit = 9e18;
    return std::isnan(value.number) ? 0 : static_cast<std::int64_t>(std::clamp(value.number, -limit, limit));
}

double divisionByZero() {
    SetError(errDivisionByZero, "Error during evaluation: Divide by 0 [Evaluate/Engine]");
    return 1e250;
}

template <class Function>
void onNumbers(Values v) {
    v[0].number = Function{}(v[0].number, v[1].number);
}

template <class Comparison>
void onTexts(Values v) {
    v[0].number = Comparison{}(v[0].text.view(), v[1].text.view());
}

void divide(Values v) { v[0].number = v[1].number == 0 ? divisionByZero() : v[0].number / v[1].number; }

void modulo(Values v) {
    v[0].number = whole(v[1]) == 0 ? divisionByZero() : static_cast<double>(whole(v[0]) % whole(v[1]));
}

/// ROUND drops digits instead of rounding them, and stored index keys depend on that.
void cutDecimals(Values v) {
    constexpr std::int64_t mostDecimals = 400;
    const long double scale = std::pow(10.0L, std::clamp(whole(v[1]), -mostDecimals, mostDecimals));
    const long double integer = std::trunc(v[0].number);
    v[0].number = static_cast<double>(integer + std::trunc((v[0].number - integer) * scale) / scale);
}

void larger(Values v) { v[0].number = v[0].number > v[1].number ? v[0].number : v[1].number; }

void smaller(Values v) { v[0].number = v[0].number < v[1].number ? v[0].number : v[1].number; }

void beginsWith(Values v) { v[0].number = !v[1].text.view().empty() && v[0].text.view().starts_with(v[1].text.view()); }

void position(Values v) { v[0].number = static_cast<double>(positionOf(v[0].text.view(), v[1].text.view())); }

void characterCode(Values v) {
    const std::string_view text = v[0].text.view();
    v[0].number = text.empty() ? 0 : static_cast<unsigned char>(text.front());
}

void characterWithCode(Values v) {
    const auto character = static_cast<char>(whole(v[0]));
    v[0].text.assign({&character, character == '\0' ? 0u : 1u});
}

void blanks(Values v) {
    v[0].text.borrow(" ");
    repeatText(v[0].text, whole(v[0]));
}

template <char (*convert)(char)>
void mapCharacters(Values v) {
    for (char& character : v[0].text.characters()) character = convert(character);
}

/// All parts are 0 for a blank date.
Date partsOf(const ExprValue& date) { return dateOfJulian(date.number).value_or(Date{}); }

int weekdayOf(const ExprValue& date) {
    const auto day = dateOfJulian(date.number);
    return day ? dayOfWeek(*day) : 0;
}

void sortableDate(Values v) {
    const auto day = dateOfJulian(v[0].number);
    v[0].text.assign(day ? formatDate(*day) : Spaces(8));
}

constexpr Operation operations[] = {
    {"+", "NN", 'N', onNumbers<std::plus<>>},
    {"+", "ND", 'D', onNumbers<std::plus<>>},
    {"+", "DN", 'D', onNumbers<std::plus<>>},
    {"+", "CC", 'C', [](Values v) { v[0].text.append(v[1].text.view()); }},
    {"-", "NN", 'N', onNumbers<std::minus<>>},
    {"-", "DN", 'D', onNumbers<std::minus<>>},
    {"-", "DD", 'N', onNumbers<std::minus<>>},
    {"-", "CC", 'C', [](Values v) { appendBeforeBlanks(v[0].text, v[1].text.view()); }},
    {"*", "NN", 'N', onNumbers<std::multiplies<>>},
    {"/", "NN", 'N', divide},
    {"** or ^", "NN", 'N', [](Values v) { v[0].number = std::pow(v[0].number, v[1].number); }},
    {"Unary +", "N", 'N', [](Values) {}},
    {"Unary -", "N", 'N', [](Values v) { v[0].number = -v[0].number; }},

    {"=", "NN", 'L', onNumbers<std::equal_to<>>},
    {"=", "DD", 'L', onNumbers<std::equal_to<>>},
    {"=", "LL", 'L', onNumbers<std::equal_to<>>},
    {"=", "CC", 'L', beginsWith},
    {"==", "CC", 'L', onTexts<std::equal_to<>>},
    {"$", "CC", 'L', [](Values v) { v[0].number = positionOf(v[0].text.view(), v[1].text.view()) != 0; }},
    {"<>", "NN", 'L', onNumbers<std::not_equal_to<>>},
    {"<>", "DD", 'L', onNumbers<std::not_equal_to<>>},
    {"<>", "LL", 'L', onNumbers<std::not_equal_to<>>},
    {"<>", "CC", 'L', onTexts<std::not_equal_to<>>},
    {">", "NN", 'L', onNumbers<std::greater<>>},
    {">", "DD", 'L', onNumbers<std::greater<>>},
    {">", "CC", 'L', onTexts<std::greater<>>},
    {"<", "NN", 'L', onNumbers<std::less<>>},
    {"<", "DD", 'L', onNumbers<std::less<>>},
    {"<", "CC", 'L', onTexts<std::less<>>},
    {">=", "NN", 'L', onNumbers<std::greater_equal<>>},
    {">=", "DD", 'L', onNumbers<std::greater_equal<>>},
    {">=", "CC", 'L', onTexts<std::greater_equal<>>},
    {"<=", "NN", 'L', onNumbers<std::less_equal<>>},
    {"<=", "DD", 'L', onNumbers<std::less_equal<>>},
    {"<=", "CC", 'L', onTexts<std::less_equal<>>},
    {".OR.", "LL", 'L', [](Values v) { v[0].number = v[0].isTrue() || v[1].isTrue(); }},
    {".AND.", "LL", 'L', [](Values v) { v[0].number = v[0].isTrue() && v[1].isTrue(); }},
    {".NOT.", "L", 'L', [](Values v) { v[0].number = !v[0].isTrue(); }},

    {"ABS", "N", 'N', [](Values v) { v[0].number = std::fabs(v[0].number); }},
    {"INT", "N", 'N', [](Values v) { v[0].number = std::trunc(v[0].number); }},
    {"MAX", "NN", 'N', larger},
    {"MAX", "DD", 'D', larger},
    {"MIN", "NN", 'N', smaller},
    {"MIN", "DD", 'D', smaller},
    {"MOD", "NN", 'N', modulo},
    {"ROUND", "NN", 'N', cutDecimals},

    {"ASC", "C", 'N', characterCode},
    {"AT", "CC", 'N', position},
    {"CHR", "N", 'C', characterWithCode},
    {"IIF", "LCC", 'C', [](Values v) { v[0].text.assign(v[v[0].isTrue() ? 1 : 2].text.view()); }},
    {"LEFT", "CN", 'C', [](Values v) { keepLeft(v[0].text, whole(v[1])); }},
    {"LEN", "C", 'N', [](Values v) { v[0].number = static_cast<double>(v[0].text.view().size()); }},
    {"LOWER", "C", 'C', mapCharacters<LoCaseChar>},
    {"LTRIM", "C", 'C', [](Values v) { dropLeadingBlanks(v[0].text); }},
    {"REPLICATE", "CN", 'C', [](Values v) { repeatText(v[0].text, whole(v[1])); }},
    {"RIGHT", "CN", 'C', [](Values v) { keepRight(v[0].text, whole(v[1])); }},
    {"RTRIM", "C", 'C', [](Values v) { dropTrailingBlanks(v[0].text); }},
    {"SOUNDEX", "C", 'C', [](Values v) { v[0].text.assign(Soundex(v[0].text.view())); }},
    {"SPACE", "N", 'C', blanks},
    {"STR", "N", 'C', [](Values v) { writeNumber(v[0].text, v[0].number, defaultStrWidth, 0); }},
    {"STR", "NN", 'C', [](Values v) { writeNumber(v[0].text, v[0].number, whole(v[1]), 0); }},
    {"STR", "NNN", 'C', [](Values v) { writeNumber(v[0].text, v[0].number, whole(v[1]), whole(v[2])); }},
    {"STUFF", "CNNC", 'C', [](Values v) { stuffText(v[0].text, whole(v[1]), whole(v[2]), v[3].text.view()); }},
    {"SUBSTR", "CNN", 'C', [](Values v) { keepSubstring(v[0].text, whole(v[1]), whole(v[2])); }},
    {"TRIM", "C", 'C', [](Values v) { dropTrailingBlanks(v[0].text); }},
    {"UPPER", "C", 'C', mapCharacters<UpCaseChar>},
    {"VAL", "C", 'N', [](Values v) { v[0].number = parseNumber(v[0].text.view()); }},

    {"CDOW", "D", 'C', [](Values v) { v[0].text.borrow(dayName(weekdayOf(v[0]))); }},
    {"CMONTH", "D", 'C', [](Values v) { v[0].text.borrow(monthName(partsOf(v[0]).month)); }},
    {"CTOD", "C", 'D', [](Values v) { v[0].number = DateToJulian(v[0].text.view()); }},
    {"DATE", "", 'D', [](Values v) { v[0].number = julianOf(today()); }},
    {"DAY", "D", 'N', [](Values v) { v[0].number = partsOf(v[0]).day; }},
    {"DOW", "D", 'N', [](Values v) { v[0].number = weekdayOf(v[0]); }},
    {"DTOC", "D", 'C', [](Values v) { v[0].text.assign(JulianToDate(v[0].number)); }},
    {"DTOS", "D", 'C', sortableDate},
    {"MONTH", "D", 'N', [](Values v) { v[0].number = partsOf(v[0]).month; }},
    {"YEAR", "D", 'N', [](Values v) { v[0].number = partsOf(v[0]).year; }},

    {"DELETED", "", 'L', [](Values v) { v[0].number = currentRecordDeleted(); }},
    {"RECNO", "", 'N', [](Values v) { v[0].number = currentRecordNumber(); }},
};

template <class Predicate>
const Operation* firstOperation(Predicate matches) {
    const Operation* found = std::ranges::find_if(operations, matches);
    return found == std::end(operations) ? nullptr : found;
}

}  // namespace

const Operation* findOperation(std::string_view name, std::string_view operands) {
    return firstOperation([&](const Operation& each) { return each.name == name && each.operands == operands; });
}

bool takesOperandCount(std::string_view name, std::size_t count) {
    return firstOperation([&](const Operation& each) { return each.name == name && each.operands.size() == count; });
}

std::string_view functionNamed(std::string_view spelling) {
    if (spelling.starts_with('.')) return {};
    const Operation* function = firstOperation([&](const Operation& each) {
        return spelling.size() < shortestAbbreviation ? each.name == spelling : each.name.starts_with(spelling);
    });
    return function ? function->name : std::string_view();
}

}  // namespace dbengine
