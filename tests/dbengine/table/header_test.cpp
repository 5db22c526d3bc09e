#include <random>

#include "dbengine/area/edit.h"
#include "dbengine/area/info.h"
#include "dbengine/area/pack.h"
#include "dbengine/area/use.h"
#include "dbengine/base/files.h"
#include "dbengine/table/create.h"
#include "tests/dbengine/support/engine_test.h"

namespace dbengine {
namespace {

using namespace std::string_literals;

const Rows people = {{"Ann", "41"}, {"Bob", "7"}};

/// A header of 97 bytes and two records of 9.
class Headers : public EngineTest {
protected:
    Headers() {
        create("t.dbf", {{"NAME", 'C', 5}, {"AGE", 'N', 3}}, people);
        CloseSelectedArea();
        sound = bytesOf("t.dbf");
    }

    std::string with(std::size_t offset, const std::string& bytes) const {
        return std::string(sound).replace(offset, bytes.size(), bytes);
    }
    bool opens(const std::string& image, bool exclusive = true) const {
        CloseSelectedArea();
        os::writeFile(path("t.dbf"), image);
        return UseTable({path("t.dbf"), exclusive});
    }
    static std::string stamp() {
        return {static_cast<char>(today().year - 1900), static_cast<char>(today().month),
                static_cast<char>(today().day)};
    }

    std::string sound;
};

TEST_F(Headers, ANewTableIsLaidOutByteForByte) {
    EXPECT_EQ(sound, "\x03" + stamp() + "\2\0\0\0\x61\0\x09\0"s + std::string(20, '\0') +  //
                         "NAME\0\0\0\0\0\0\0C\0\0\0\0\5"s + std::string(15, '\0') +        //
                         "AGE\0\0\0\0\0\0\0\0N\0\0\0\0\3"s + std::string(15, '\0') + "\r Ann   41 Bob    7\x1A");
}

TEST_F(Headers, TheLevelDecidesVersionAndMemoFile) {
    const std::tuple<int, char, const char*, std::string> cases[] = {
        {dBase3, '\x03', "cust.dbt", "\1"s + std::string(511, '\0') + "\x1A"},
        {dBase4, '\x03', "cust.dbt", "\1\0\0\0\0\0\0\0CUST\0\0\0\0\0\0\2\1\0\2\0\0"s},
        {level7, '\x04', "cust.dbt", "\1\0\0\0\0\0\0\0CUST\0\0\0\0\0\0\2\1\0\2\0\0"s},
        {foxPro, '\x03', "cust.fpt", "\0\0\0\x08\0\0\0\x40"s + std::string(504, '\0')},
    };
    for (const auto& [level, plainVersion, memoFile, emptyMemo] : cases) {
        SetDbfType(level);
        create("plain.dbf", {{"X", 'f', 9, 2}});
        EXPECT_EQ(currentArea()->Prolog[0], plainVersion);
        EXPECT_EQ(FieldType(1), level == dBase3 ? 'N' : 'F');
        create("cust.dbf", {{" a_very_long_name ", 'd', 1, 1}, {"NOTE", level == dBase4 ? 'G' : 'M'}});
        EXPECT_EQ(currentArea()->version(), level);
        EXPECT_EQ(currentArea()->Fields, (Fields{{"A_VERY_LON", 'D', 8, 0, 1}, {"NOTE", 'M', 10, 0, 9}}));
        CloseSelectedArea();
        EXPECT_EQ(bytesOf(memoFile), emptyMemo);
        EXPECT_EQ(bytesOf("cust.dbf").substr(32, 8) == "DBWINWE0", level == level7);
    }
}

TEST_F(Headers, AnInvalidDefinitionOrAnOpenTableIsNotWrittenOver) {
    SetDbfType(dBase3);
    for (const Fields& fields : {Fields{}, Fields{{"A", 'C', 0}}, Fields{{" ", 'L'}}, Fields{{"A", '?', 1}},
                                 Fields{{"A", 'G'}}, Fields{{"A", 'C', 256}}, Fields(256, {"A", 'L'})}) {
        EXPECT_FALSE(CreateDBF(path("t"), fields));
        EXPECT_EQ(takeError(), "211: Invalid dBASE field definition [CreateDBF]");
    }
    open(1, "t.dbf");
    CreateDBF(path("t"), Fields{{"A", 'L'}});
    EXPECT_EQ(takeError(), "32: Error writing t. [CreateDbf]");
    EXPECT_EQ(bytesOf("t.dbf"), sound);
}

TEST_F(Headers, DamagedOnesAreRefused) {
    const std::string notDbase = "210: t.dbf is not a dBASE database.";
    const std::pair<std::string, std::string> cases[] = {
        {sound.substr(0, 31), notDbase + " (Prolog is less than 32 bytes) [USE/OpenDBF]"},
        {with(0, "\x30"), notDbase + "(Invalid version byte)+ [USE/OpenDBF]"},
        {with(8, "\x20"), notDbase + " (Number of fields is out of range) [Use/OpenDbf]"},
        {with(8, "\x20\x20"), notDbase + " (Number of fields is out of range) [Use/OpenDbf]"},
        {with(8, "\x20\x01"), notDbase + " (Header is longer than the file) [Use/OpenDbf]"},
        {with(10, "\0"s), notDbase + " (Fields overrun the record) [Use/OpenDbf]"},
        {with(48, "\6"), notDbase + " (Fields overrun the record) [Use/OpenDbf]"},
        {with(11, "\1").replace(49, 1, "\1"), notDbase + " (Field NAME is longer than 255 bytes) [Use/OpenDbf]"},
        {with(0, "\2"), notDbase + "(Header is less than 521 bytes) [Use/OpenDBF]"},
        {with(32, "\r"), "222: Error reading t.dbf [Use/OpenDbf]"},
        {with(43, "T"), "211: Error reading t.dbf [Use/OpenDbf]"},
        {with(0, "\x83"), "2: Problem opening memo file [USE(t.dbf,<@Buffer>,0)]"},
    };
    for (const auto& [image, error] : cases) {
        EXPECT_FALSE(opens(image));
        EXPECT_EQ(takeError(), error);
        EXPECT_EQ(currentArea(), nullptr);
    }
}

TEST_F(Headers, TheHabitsOfOtherProgramsAreTolerated) {
    const std::string junk = "         junk junk junk junk";
    const std::pair<const char*, std::string> cases[] = {
        {"junk after a name and in reserved bytes", with(12, "junk junk junk j").replace(37, 5, "junk!")},
        {"junk in a text's decimals", with(49, "\7")},
        {"padding after the terminator", with(8, "\x68\x01").insert(97, 263, '\0')},
        {"much padding", with(8, "\x61\x30").insert(97, 0x3000, '\0')},
        {"no end mark", sound.substr(0, sound.size() - 1)},
        {"junk after the end mark", sound + junk},
        {"a count beyond the file", with(4, "\xFF\xFF\xFF\xFF") + junk},
        {"a name used twice", with(64, "name")},
        {"a name without its NUL", with(32, "ELEVENCHARS")},
        {"an index flag with no index", with(28, "\1")},
    };
    for (const auto& [habit, image] : cases) {
        for (const bool exclusive : {true, false}) {
            ASSERT_TRUE(opens(image, exclusive)) << habit << ": " << takeError();
            EXPECT_EQ(rows(), people) << habit;
            EXPECT_LE(Field(1).size(), 10U);
        }
        currentArea()->LockState = LockKind::Append;
        appendRow({"Cy", "9"});
        open(1, "t.dbf");
        EXPECT_EQ(rows(), (Rows{people[0], people[1], {"Cy", "9"}})) << habit;
        EXPECT_EQ(bytesOf("t.dbf").substr(8, 89), image.substr(8, 89)) << habit;
    }
}

TEST_F(Headers, ACountThatIsTooSmallIsRepairedOnRequest) {
    ASSERT_TRUE(opens(with(4, "\1")));
    EXPECT_EQ(RecCount(), 1);
    tableSettings.AutoFixRecCount = true;
    ASSERT_TRUE(opens(with(4, "\1")));
    EXPECT_EQ(RecCount(), 2);
}

TEST_F(Headers, ADbase2TableIsReadChangedAndRenamedInItsOwnLayout) {
    std::string image = "\2\1\0\3\x09\x53\x09\0"s + "NAME\0\0\0\0\0\0\0C\5\0\0\0"s + "AGE\0\0\0\0\0\0\0\0N\3\0\0\0\r"s;
    image.resize(521);
    ASSERT_TRUE(opens(image + " Ann   41\x1A"));
    EXPECT_EQ(LUpdate(), "03/09/83");
    appendRow(people[1]);
    SetMdxFlag(true);
    CloseSelectedArea();
    ASSERT_TRUE(renameFields(path("t.dbf"), Row{"who", "years"}));

    image.replace(1, 5, "\2\0"s + stamp().substr(1) + stamp()[0]).replace(8, 4, "WHO\0"s).replace(24, 5, "YEARS");
    EXPECT_EQ(bytesOf("t.dbf"), image + " Ann   41 Bob    7\x1A");
}

TEST_F(Headers, NoDamageToATableOrItsMemosCrashesOrHangs) {
    std::mt19937 random(1);
    for (const int level : {dBase3, dBase4, level7, foxPro}) {
        SetDbfType(level);
        create("m.dbf", {{"D", 'D'}, {"M", 'M'}, {"N", 'N', 5, 1}},
               {{"19400309", "memo", "1.5"}, {"", std::string(700, 'x'), ""}});
        CloseSelectedArea();
        const std::string memoName = "m." + MemoExt(level);
        const std::string files[] = {bytesOf("m.dbf"), bytesOf(memoName)};
        for (int round = 0; round < 400; ++round) {
            std::string damaged[] = {files[0], files[1]};
            std::string& victim = damaged[round % 2];
            for (int i = 0; i < 3; ++i)
                victim[(random() % 256 + random() % 3 * 512) % victim.size()] = static_cast<char>(random());
            victim[random() % 24] ^= static_cast<char>(round % 3 == 0 ? random() : 0);
            if (round % 7 == 0) victim.resize(random() % victim.size());
            os::writeFile(path("m.dbf"), damaged[0]);
            os::writeFile(path(memoName), damaged[1]);
            if (!UseTable({path("m.dbf"), true})) continue;
            EXPECT_LE(rows().size(), 2 + damaged[0].size() / static_cast<std::size_t>(RecSize()));
            for (int n = 1; n <= FieldCount(); ++n) FieldToStr(n);
            if (round % 50 == 1) Pack();
            CloseSelectedArea();
        }
    }
}

}  // namespace
}  // namespace dbengine
