#include "qrngis/query/field_calculator.h"

#include <gmock/gmock.h>

#include "tests/support/qt/windows.h"

namespace qrngis {
namespace {

using namespace mappack;

QString computed(const QString& formula) {
    TGIS_LayerVector layer("one");
    const Uid uid = layer.addShape(Geometry::rectangle({0, 0, 1, 1}));
    const std::pair<const char*, Value> values[] = {{"d001", 20},   {"d002", 5},     {"neg", -2.5}, {"zero", 0},
                                                    {"code", "07"}, {"word", "1+1"}, {"none", {}},  {"2010 pop", 3}};
    for (const auto& [name, value] : values) layer.setValue(uid, layer.addField({name, value.type()}), value);
    return layer.value(uid, ComputeFieldValues(layer, parseFormula(formula).value(), [](int, int) {})).toText();
}

TEST(FieldCalculator, ComputesWithTwoDecimals) {
    const std::pair<const char*, const char*> cases[] = {
        {"100*d002/d001", "25.00"},
        {" 100 * ( D002 + d001 ) / d002 ", "500.00"},
        {"d001-d002-1+2*3", "20.00"},
        {"d001-neg*-2", "15.00"},
        {"code+2010 pop", "10.00"},
        {"1e-2*d001+.5", "0.70"},
        {"1/8", "0.13"},
        {"2.675*1", "2.68"},
        {"-1/1000", "0.00"},
        {"1+1=5", "2.00"},
        {"Pow(d002, 2)+sqrt(d001+d002)+Abs(neg)", "32.50"},
        {"Exp(1)/E+Log10(1000)", "4.00"},
        {"Tan(1)+0", "1.56"},
        {"Sin(1)-Cos(1)", "0.30"},
        {"Round(2.5)+Round(3.5)*10", "42.00"},
        {"Round(0.125,-2)+Round(1250,2)", "1200.12"},
        {"RoundUp(1.1,-2)+RoundUp(neg)", "-0.90"},
        {"RoundDown(0.29,-2)+RoundDown(3e9+0.5)", "3000000000.29"},
    };
    for (const auto& [expression, value] : cases) EXPECT_EQ(computed(QString("x=") + expression), value) << expression;
    EXPECT_EQ(computed("D001 = d001*2"), "40");
}

TEST(FieldCalculator, GivesZeroWhereThereIsNoValue) {
    for (const char* expression :
         {"d001/zero", "1/(1/zero)", "Sqrt(neg)+1", "Exp(1000)*1", "none+1", "word*2", "what+1", "1+", "(1+2", "1+2)",
          "Pow(2)+1", "Abs(1,2)+1", "Nope(1)+1", "1 2+3", "*2"})
        EXPECT_EQ(computed(QString("x=") + expression), "0") << expression;
    EXPECT_EQ(computed("x=1+" + QString(100000, '(')), "0");
}

}  // namespace
}  // namespace qrngis
