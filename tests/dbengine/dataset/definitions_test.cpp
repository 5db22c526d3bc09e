#include "dbengine/dataset/fields.h"
#include "dbengine/dataset/memo_caption.h"
#include "tests/dbengine/dataset/dataset_test.h"

namespace dbengine {
namespace {

using Definitions = DataSetTest;

TEST_F(Definitions, AMissingTableIsCreatedFromCorrectedLines) {
    table.DbfFields = {"a,N,25,2", " b , N , 10 , 9 ", "c,N,25,24", "d,N,1,1", "e,C,255,3",
                       "f,Z,7,0",  "g,G,10,0",         "id,X,0,0",  "h,L,1,0", "a_very_long_name,D,8,0"};
    table.Open();
    EXPECT_THAT(table.GetCurrentFieldList(false),
                ElementsAre("a, N, 20, 2", "b, N, 10, 8", "c, N, 20, 18", "d, N, 1, 0", "e, C, 254, 0", "f, C, 7, 0",
                            "g, M, 10, 0", "h, L, 1, 0", "a_very_lon, D, 8, 0"));
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[2], "Invalid field definition for table: c,N,25,24. Will use corrected definition: c,N,20,18");

    std::string letters;
    for (const dataset::TField* field : table.Fields()) letters += FieldTypeLetter(field);
    EXPECT_EQ(letters, "NNNNCCMLD");
    EXPECT_EQ(table.D3EditLen(table.FindField("h"), 0), 5);
    EXPECT_EQ(table.D3FieldDec(table.FindField("none"), -1), -1);
}

TEST_F(Definitions, AWideNumberKeepsTheRoomThatItsValuesNeed) {
    table.DbfFields = {"area,N,24,15", "share,N,30,20"};
    table.Open();
    EXPECT_THAT(table.GetCurrentFieldList(false), ElementsAre("area, N, 24, 15", "share, N, 30, 18"));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Definitions, BadLinesCreateNothing) {
    const std::string notCreated = "Could not create \"" + path("t.dbf") + "\"";
    EXPECT_ANY_THROW(table.Open());
    table.DbfFields = {"NAME,C,10"};
    EXPECT_ANY_THROW(table.Open());
    MessageLevel(1);
    EXPECT_ANY_THROW(table.Open());
    EXPECT_THAT(messages, ElementsAre("FieldList.Count is <= 0 trying to create a database", notCreated, notCreated));
    EXPECT_THAT(test::snapshot(folder.path()), IsEmpty());
}

TEST_F(Definitions, AnAnsiTableIsNotTranslated) {
    write({{"NAME", 'C', 4}}, {{"caf\xE9"}});
    table.Open();
    other.TableLanguage = tlAnsi;
    openOther();
    EXPECT_EQ(first(table) + first(other),
              "caf\xE9"
              "caf\x82");
}

TEST_F(Definitions, TheDateFormatFollowsTheSystems) {
    for (const auto& [system, picture] : {std::pair{"dd.MM.yyyy", "29.02.1940"},
                                          {"d-M-yy", "29-02-40"},
                                          {"dd/MM/yy", "29/02/40"},
                                          {"yyyy-MM-dd", "1940.02.29"},
                                          {"M/d/yy", "02/29/40"}}) {
        InitEngine(system);
        EXPECT_EQ(pictureOf(Date{1940, 2, 29}), picture);
    }
}

TEST(MemoCaption, LiesOnTheChosenSide) {
    const auto at = [](TVkCaptionPosType position) {
        return PlaceMemoCaption({.width = 53, .height = 10}, position, {100, 200, 50, 80});
    };
    EXPECT_EQ(at(cpLeft), (CaptionPlace{43, 204, dataset::taRightJustify}));
    EXPECT_EQ(at(cpTopRight), (CaptionPlace{97, 186, dataset::taRightJustify}));
    EXPECT_EQ(at(cpBottomCenter), (CaptionPlace{98, 284, dataset::taCenter}));
    EXPECT_EQ(at(cpDetached), std::nullopt);
}

}  // namespace
}  // namespace dbengine
