#include "mappack/model/style.h"

#include <gmock/gmock.h>

#include <cmath>

#include "mappack/model/error.h"

namespace mappack {
namespace {

TEST(Size, ReadsEveryFormAndWritesItBack) {
    constexpr double kDefault = 77;
    const std::pair<Size, double> cases[] = {{"SIZE:12pt", 16},
                                             {" size:3 PX ", 3},
                                             {"25.4mm", 96},
                                             {"SIZE:1in", 96},
                                             {-5, 5},
                                             {"-5", 5},
                                             {300, 20},
                                             {1, kHairline},
                                             {0, 0},
                                             {"", kDefault},
                                             {"SIZE:", kDefault},
                                             {"SIZE:nanpt", kDefault}};
    for (const auto& [size, pixels] : cases) {
        EXPECT_NEAR(size.pixels(kDefault), pixels, 1e-9) << size.text().toStdString();
        EXPECT_EQ(Size(size.text()), size) << size.text().toStdString();
    }
}

TEST(StyleKeys, EverySettingSurvivesStorage) {
    const Style style{
        .area = {QColor(1, 2, 3, 4), FillPattern::DiagCross, QColor(5, 6, 7), -5, false},
        .line = {QColor(8, 9, 10), LineStyle::Dot, "SIZE:2pt", QColor(11, 12, 13), 0, false},
        .marker = {QColor(14, 15, 16), MarkerStyle::TriangleDown, -10, QColor(17, 18, 19), 5, false},
        .label = {"NAME", "a=b<br>c", false, QColor(20, 21, 22), "8pt", true, "80pt", "20pt", 1000, 25e6},
        .classification = {"RATE", "Rate, %", {{4.5, QColor(1, 1, 1), "low, good"}, {INFINITY, QColor(2, 2, 2), ""}}},
        .transparency = 60};
    EXPECT_EQ(styleFromKeys(styleToKeys(style)), style);
    EXPECT_THAT(styleToKeys({}), testing::IsEmpty());
}

TEST(StyleKeys, ChangeOnlyWhatTheyNameAndRefuseBadValues) {
    const Style changed = styleFromKeys({{"Path", "a.shp"}, {"AREA.pattern", " cross "}}, {.transparency = 30});
    EXPECT_EQ(changed, (Style{.area = {.pattern = FillPattern::Cross}, .transparency = 30}));

    const StyleKeys bad{{"Area.Color", "1:2"},   {"Line.Color", "0:0:256"}, {"Marker.Style", "Star"},
                        {"Transparency", "101"}, {"Line.Width", "wide"},    {"Class.1", "4"}};
    for (const auto& key : bad) {
        EXPECT_THAT([&] { styleFromKeys({key}); },
                    testing::ThrowsMessage<Error>(testing::HasSubstr(key.first.toStdString())));
    }
}

TEST(Classification, ABoundBelongsToTheClassAboveIt) {
    const Classification rates{"RATE", "", {{4, Qt::red}, {6, Qt::green}, {INFINITY, Qt::blue}}};
    EXPECT_EQ(rates.classOf(3.9), 0);
    EXPECT_EQ(rates.classOf(4), 1);
    EXPECT_EQ(rates.classOf(1e9), 2);
    EXPECT_EQ(rates.classOf(NAN), -1);
}

}  // namespace
}  // namespace mappack
