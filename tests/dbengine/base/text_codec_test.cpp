#include "dbengine/base/text_codec.h"

#include "dbengine/area/copy.h"
#include "dbengine/area/edit.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/use.h"
#include "dbengine/base/strings.h"
#include "platform/os/file.h"
#include "tests/dbengine/support/engine_test.h"
#include "tests/support/processes.h"

namespace dbengine {
namespace {

std::string gdalNames(const std::string& shapefile) {
    return test::python(R"(
import sys
from osgeo import ogr
source = ogr.Open(sys.argv[1])
for feature in source.GetLayer(): print(feature.GetField('NAME'))
)",
                        {shapefile});
}

class DeclaredEncodings : public EngineTest {
protected:
    std::optional<DeclaredEncoding> declaring(const std::string& cpg) const {
        os::writeFile(path("t.cpg"), cpg);
        return declaredEncoding(path("t.dbf"));
    }
};

TEST_F(DeclaredEncodings, ReadsTheNamesThatOtherProgramsWrite) {
    struct Case {
        std::string cpg;
        std::optional<std::string> memory;  // none: not known, so the table keeps the engine's own rule
        bool oem = false;
    };
    const Case cases[] = {
        {"UTF-8", "UTF-8"},
        {"utf8\r\n", "UTF-8"},
        {"65001", "UTF-8"},
        {"1252", ""},
        {"ANSI 1252", ""},
        {"OEM 437", "", true},
        {"437", "", true},
        {"ANSI 1251", "CP1251"},
        {"CP932", "CP932"},
        {"8859-1", "ISO-8859-1"},
        {"ISO_8859_5", "ISO-8859-5"},
        {"ISO646-US", "ISO646-US"},
        {"nonsense", std::nullopt},
        {"", std::nullopt},
        {"CP99999", std::nullopt},
    };
    EXPECT_FALSE(declaredEncoding(path("t.dbf"))) << "without a file";
    for (const Case& c : cases) {
        const std::optional<DeclaredEncoding> declared = declaring(c.cpg);
        ASSERT_EQ(declared.has_value(), c.memory.has_value()) << c.cpg;
        if (!declared) continue;
        EXPECT_EQ(declared->memory, *c.memory) << c.cpg;
        EXPECT_EQ(declared->oem, c.oem) << c.cpg;
    }
}

TEST_F(DeclaredEncodings, CodecsConvertBothWaysAndRefuseWhatTheEncodingLacks) {
    EXPECT_EQ(TextCodec::of("UTF-8").toUtf8("Cata\xC3\xB1o"), "Cataño");
    EXPECT_EQ(TextCodec::of("UTF-8").toUtf8("A\xA4"), "A\uFFFD");
    EXPECT_EQ(TextCodec::of("CP1251").toUtf8("\xC4\xE0"), "Да");
    EXPECT_EQ(TextCodec::of("CP1251").fromUtf8("Да"), "\xC4\xE0");
    EXPECT_EQ(TextCodec::of("CP1251").fromUtf8("Añasco"), std::nullopt);
    EXPECT_EQ(TextCodec::of("").fromUtf8("Añasco"),
              "A\xF1"
              "asco");
    EXPECT_EQ(TextCodec::of("").fromUtf8("Да"), "??") << "ANSI keeps its own rule";
}

TEST_F(DeclaredEncodings, ATableOfGdalKeepsItsUtf8BytesThroughTheEngine) {
    test::writeUtf8Places(path("places.shp"), 12);
    open(1, "places", true);
    EXPECT_FALSE(currentArea()->OemTranslate);
    EXPECT_EQ(currentArea()->TextEncoding, "UTF-8");
    EXPECT_EQ(RTrim(user().stored(1)), "Cata\xC3\xB1o");

    user().setText(1,
                   "A\xC3\xB1"
                   "asco");
    Replace();
    CopyTo(path("copy.dbf"));
    CloseSelectedArea();
    ASSERT_FALSE(failed()) << takeError();
    EXPECT_EQ(gdalNames(path("places.shp")), "Añasco\nCañóvanas\n");
    EXPECT_EQ(os::readFile(path("copy.cpg")), "UTF-8");
    EXPECT_EQ(gdalNames(path("copy.dbf")), "Añasco\nCañóvanas\n");
}

TEST_F(DeclaredEncodings, AppendingBetweenTablesOfTwoEncodingsCarriesTheLettersAcross) {
    test::writeUtf8Places(path("places.shp"), 12);
    create("oem.dbf", {{"NAME", 'C', 12}}, {{"\xE9t\xE9"}});
    AppendFrom(path("places.dbf"));
    ASSERT_FALSE(failed()) << takeError();
    EXPECT_EQ(rows(), (Rows{{"\xE9t\xE9"}, {"Cata\xF1o"}, {"Ca\xF1\xF3vanas"}}));
    CloseSelectedArea();
    EXPECT_NE(bytesOf("oem.dbf").find("Cata\xA4o"), std::string::npos) << "OEM in the file";

    open(1, "places", true);
    AppendFrom(path("oem.dbf"));
    ASSERT_FALSE(failed()) << takeError();
    CloseSelectedArea();
    EXPECT_EQ(test::python("import sys, dbfread\n"
                           "print([r['NAME'] for r in dbfread.DBF(sys.argv[1], encoding='utf-8')])",
                           {path("places.dbf")}),
              "['Cataño', 'Cañóvanas', 'été', 'Cataño', 'Cañóvanas']\n");

    create("narrow.dbf", {{"NAME", 'C', 3}});
    CloseSelectedArea();
    os::writeFile(path("narrow.cpg"), "UTF-8");
    open(1, "narrow", true);
    AppendFrom(path("oem.dbf"));
    AppendFrom(path("places.dbf"));
    ASSERT_FALSE(failed()) << takeError();
    EXPECT_EQ(rows(), (Rows{{"\xC3\xA9t"}, {"Cat"}, {"Ca"}, {"Cat"}, {"Ca"}, {"\xC3\xA9t"}, {"Cat"}, {"Ca"}}))
        << "no letter is cut in two";
}

TEST_F(DeclaredEncodings, ACopyOfATableWithoutOneLeavesNoneBehind) {
    create("plain.dbf", {{"NAME", 'C', 10}}, {{"Ann \xE9"}});
    os::writeFile(path("copy.cpg"), "UTF-8");
    CopyTo(path("copy.dbf"));
    ASSERT_FALSE(failed()) << takeError();
    EXPECT_FALSE(os::findFile(path("copy.cpg")));
    open(2, "copy");
    EXPECT_EQ(RTrim(user().stored(1)), "Ann \xE9");
}

TEST_F(DeclaredEncodings, AnOemTableReadsAsTheEngineAlwaysHasAndAnAnsiOneUntranslated) {
    create("t.dbf", {{"NAME", 'C', 10}}, {{"\xE9"}});
    CloseSelectedArea();
    EXPECT_EQ(bytesOf("t.dbf")[bytesOf("t.dbf").size() - 11], '\x82') << "é in OEM";
    os::writeFile(path("t.cpg"), "OEM 437");
    open(1, "t");
    EXPECT_EQ(user().stored(1)[0], '\xE9');
    CloseSelectedArea();
    os::writeFile(path("t.cpg"), "1252");
    open(1, "t");
    EXPECT_EQ(user().stored(1)[0], '\x82');
}

}  // namespace
}  // namespace dbengine
