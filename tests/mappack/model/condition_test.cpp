#include "mappack/model/condition.h"

#include "mappack/model/error.h"
#include "mappack/model/layer_vector.h"

namespace mappack {
namespace {

class Conditions : public testing::Test {
protected:
    Conditions() {
        layer.addField({"NAME", FieldType::String});
        layer.addField({"POP", FieldType::Number});
        layer.addField({"Rate %", FieldType::Float});
        layer.addField({"OPEN", FieldType::Boolean});
        layer.addField({"SINCE", FieldType::Date});
        layer.addField({"GEOID", FieldType::String});
        add(1, {"O'Brien", 10, 1.5, true, QDate(2020, 1, 31), "06037"});
        add(2, {"Doña Ana", 9007199254740993, -2.0, false, QDate(1999, 12, 1), "x"});
        add(3, {"50% off", 7, {}, {}, {}, "35013"});
        add(4, {});
        layer.setSelected(3, true);
    }

    void add(double side, const std::vector<Value>& values) {
        const Uid uid = layer.addShape(Geometry::rectangle({0, 0, side, side}));
        for (int field = 0; field < std::ssize(values); ++field) layer.setValue(uid, field, values[field]);
    }

    TGIS_LayerVector layer;
};

TEST_F(Conditions, FindTheShapesThatSqlWould) {
    const std::pair<QString, std::vector<Uid>> cases[] = {
        {"  ", {1, 2, 3, 4}},
        {"name = " + quotedText("O'Brien"), {1}},
        {"NAME <> 'O''Brien'", {2, 3}},
        {"NAME < 'E'", {2, 3}},
        {"NAME LIKE 'do_a%'", {2}},
        {"NAME NOT LIKE '%n%n%' AND NAME LIKE '%%n%'", {1, 2}},
        {"NAME LIKE '%!%%' ESCAPE '!'", {3}},
        {"POP LIKE '1%'", {1}},
        {"POP = 9007199254740993 AND NOT POP = 9007199254740992", {2}},
        {"POP * POP > 1e30", {2}},
        {"POP / 2 = 3 AND POP / 2.0 = 3.5 AND POP % 4 = 3", {3}},
        {"POP / 0 IS NULL AND POP > 0", {1, 2, 3}},
        {"1 + POP * 2 = 21", {1}},
        {"POP - 4 - 3 = 0", {3}},
        {"POP = 7 OR POP = 10 AND OPEN", {1, 3}},
        {"(POP = 7 OR POP = 10) AND OPEN = 'True'", {1}},
        {"NOT OPEN", {2}},
        {"NOT (OPEN AND POP = 10)", {2, 3}},
        {quotedName("rate %") + " BETWEEN -2 AND 1.4", {2}},
        {"[Rate %] NOT BETWEEN -2 AND 1.4", {1}},
        {"POP IN (7, '10', 11)", {1, 3}},
        {"POP NOT IN (7, NULL)", {}},
        {"POP IS NULL", {4}},
        {"SINCE IS NOT NULL AND SINCE >= '2000-01-01'", {1}},
        {"GEOID = 6037", {1}},
        {"GEOID = '6037'", {}},
        {"NAME || POP = '50% off7'", {3}},
        {"gis_uid='2'", {2}},
        {"GIS_AREA > 8 AND GIS_LENGTH < 16", {3}},
        {"GIS_SELECTED", {3}},
    };
    for (const auto& [condition, uids] : cases)
        EXPECT_EQ(layer.find({.condition = condition}), uids) << condition.toStdString();
}

TEST_F(Conditions, BadOnesSayWhatIsWrong) {
    const std::pair<QString, const char*> cases[] = {
        {"PEOPLE > 1", "there is no field \"PEOPLE\""},
        {"POP >", "a value is missing at the end"},
        {"(POP > 1", "\")\" is missing at the end"},
        {"NAME = 'O'Brien'", "the closing ' is missing"},
        {"POP > 1 2", "\"2\" is not expected"},
        {"POP > 1; DROP", "\";\" is not expected"},
        {"POP = 'many'", "'many' is not a number"},
        {"SINCE > 5", "a date is compared with a number"},
        {"NAME", "a comparison is missing"},
        {"POP NOT 5", "LIKE, IN or BETWEEN is missing before \"5\""},
        {QString(100'000, '('), "nested too deeply"},
        {QString("1+").repeated(10'000) + "1", "nested too deeply"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT([&] { layer.find({.condition = c.first}); },
                    testing::ThrowsMessage<Error>(testing::HasSubstr(c.second)));
    }
}

}  // namespace
}  // namespace mappack
