#include <gmock/gmock.h>

#include "platform/os/code_page.h"
#include "platform/os/ini_file.h"

namespace os {
namespace {

TEST(IniFile, KeepsWhatItDoesNotKnowAndItsOrder) {
    IniFile ini =
        IniFile::parse("\xEF\xBB\xBF; top\r\n[Main]\r\nWidth = 12\r\n; Width=1\r\nodd=a=b\r\n\r\n[Other]\r\nx=1.5");
    EXPECT_EQ(ini.getInt("MAIN", "width", 0), 12);
    EXPECT_EQ(ini.getInt("Main", "odd", 7), 7);
    EXPECT_EQ(ini.getDouble("other", "X", 0), 1.5);
    ini.setInt("main", "WIDTH", 13);
    ini.set("main", "new", "one\n[line]");
    ini.setBool("Last", "on", true);
    EXPECT_EQ(ini.text(),
              "; top\n[Main]\nWidth=13\n; Width=1\nodd=a=b\nnew=one [line]\n\n[Other]\nx=1.5\n[Last]\non=1\n");
}

TEST(IniFile, AnExactValueComesBackAsItWas) {
    for (const char* value : {"admin ", " admin", "\t", "\"quoted\"", "\"", "a b", ""}) {
        IniFile ini;
        ini.setExact("S", "k", value);
        EXPECT_EQ(IniFile::parse(ini.text()).getExact("s", "K"), value) << ini.text();
    }
    IniFile ini;
    ini.setExact("S", "k", "plain");
    EXPECT_EQ(ini.text(), "[S]\nk=plain\n");
}

TEST(CodePages, EveryByteSurvivesTheRoundTrips) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += char(byte);
    std::string text = all;
    oemToAnsi(text);
    EXPECT_EQ(text[0xA4], '\xF1');  // ñ
    ansiToOem(text);
    EXPECT_EQ(text, all);
    EXPECT_EQ(utf16ToAnsi(ansiToUtf16(all)), all);
    EXPECT_EQ(utf16ToAnsi(u"€日"), "\x80?");
}

TEST(CodePages, SayWhatTheyCannotHold) {
    CodePage japanese("CP932");
    EXPECT_EQ(japanese.fromUtf8("日本"), "\x93\xFA\x96\x7B");
    EXPECT_EQ(japanese.fromUtf8("Doña"), std::nullopt);
    EXPECT_EQ(japanese.toUtf8("\x93\xFA\xFF!"), "日\uFFFD!");
    EXPECT_THROW(CodePage("no such"), std::runtime_error);
}

}  // namespace
}  // namespace os
