#include "dbengine/area/use.h"

#include "dbengine/area/edit.h"
#include "dbengine/area/info.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/pack.h"
#include "dbengine/base/dates.h"
#include "tests/dbengine/support/engine_test.h"

namespace dbengine {
namespace {

class Opening : public EngineTest {
protected:
    Opening() {
        create("Customers.dbf", {{"LONGERNAME", 'C', 4}, {"X", 'N', 6, 2}, {"BORN", 'D'}, {"OK", 'L'}, {"NOTE", 'M'}},
               {{"Ann", "1.5", "19400309", "t", "memo"}});
        Use("");
    }
};

TEST_F(Opening, TheCommandNamesFileModeAndAlias) {
    for (const char* clauses : {" exclusive alias cust", " ALIAS cust  EXCLUSIVE "}) {
        Use(path("CUSTOMERS") + clauses);
        EXPECT_EQ(DbfName(), path("Customers.dbf"));
        EXPECT_EQ(Alias(), "CUST");
        EXPECT_TRUE(currentArea()->ExclusiveUse);
    }
    Select(0);
    Use(path("customers"));
    EXPECT_EQ(takeError(), "32: Failure to open Customers.dbf [USE/OpenDbf]");
    CloseAllAreas();
    Use(path("customers"));
    Select(0);
    Use(path("customers"));
    EXPECT_EQ(takeError(), "220: Alias name \"CUSTOMERS\" already in use. [USE]");
    EXPECT_EQ(DbfName(), "");
}

TEST_F(Opening, KeywordsInAPathAreJustWords) {
    os::createFolders(path("an alias or exclusive virtual file"));
    for (const char* name :
         {"an alias or exclusive virtual file/t.dbf", "x ALIAS y.dbf", "linked list EXCLUSIVE.dbf"}) {
        create(name, {{"A", 'L'}});
        const std::string bare = path(name).substr(0, path(name).size() - 4);
        for (const std::string& command : {path(name), bare, path(name) + " EXCLUSIVE ALIAS a"}) {
            Use(command);
            EXPECT_EQ(DbfName(), path(name)) << command;
            EXPECT_EQ(currentArea()->ExclusiveUse, command.ends_with("ALIAS a")) << command;
        }
    }
    Use("scratch linked list");
    EXPECT_EQ(takeError(), "1101: [USE(SCRATCH LINKED LIST ,<@Buffer>,<size>)]");
    EXPECT_EQ(currentArea(), nullptr);
}

TEST_F(Opening, ACallersBufferMustFit) {
    std::string buffer(30, '\0');
    Use(path("customers"), buffer.data(), 30);
    EXPECT_EQ(buffer.substr(0, 5), " Ann ");
    EXPECT_EQ(FieldAddress(0), buffer.data());
    EXPECT_EQ(FieldAddress(2), buffer.data() + 5);
    Use(path("customers"), buffer.data(), 29);
    EXPECT_EQ(takeError(),
              "266: Database record/buffer size mismatch: customers [USE()]\n\rRecord Size=30, Buffer Size=29");
    Use("customers", nullptr, 30);
    EXPECT_EQ(takeError(), "220: Buffer is NIL or size is zero, attempting to open CUSTOMERS  [USE]");
}

TEST_F(Opening, ThereAre33AreasToSelect) {
    for (int n = 1; n <= 33; ++n) open(n, "customers");
    Select(0);
    EXPECT_EQ(takeError(), "220: No free workarea available [Select(0)]");
    Select(34);
    EXPECT_EQ(takeError(), "220: Invalid workarea selected = [Select(34)]");
    EXPECT_EQ(SelectedArea(), 33);
}

TEST_F(Opening, FieldsDescribeAndShowThemselves) {
    open(1, "customers");
    dateSettings.decimalSeparator = ',';
    Row shown;
    for (int n = 1; n <= FieldCount(); ++n) shown.push_back(FieldToStr(n));
    EXPECT_EQ(shown, (Row{"Ann ", "  1,50", "03/09/40", "Y", "MEMO"}));
    EXPECT_EQ(FieldNo("longername_too"), 1);
    EXPECT_EQ(FieldNo("long"), 0);
    dateSettings.CenturyOn = true;
    EXPECT_EQ(FieldLen(3), 10);
    EXPECT_EQ(FieldType(6), ' ');
    EXPECT_EQ(takeError(), "220: Invalid field number. [FieldType(6)]");
}

TEST_F(Opening, TheIndexFlagIsWrittenOnClosing) {
    open(1, "customers");
    SetMdxFlag(true);
    open(1, "customers");
    EXPECT_TRUE(MdxFlag());
}

TEST_F(Opening, AReadOnlyTableIsNeverChanged) {
    const auto before = test::snapshot(folder.path());
    fileModes.FileModeOverride = modeExclusiveRead;
    open(1, "customers", true);
    fileModes = {};
    for (const auto command : {Append, Replace, DeleteRec, +[] { Pack(); }, +[] { Zap(); }}) {
        command();
        EXPECT_EQ(errorState.DbfError, errAccessDenied);
    }
    SetMdxFlag(true);
    Use("");
    EXPECT_FALSE(failed());
    EXPECT_EQ(test::snapshot(folder.path()), before);
}

}  // namespace
}  // namespace dbengine
