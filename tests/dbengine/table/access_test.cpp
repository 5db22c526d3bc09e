#include "dbengine/area/edit.h"
#include "dbengine/area/info.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/use.h"
#include "dbengine/base/strings.h"
#include "tests/dbengine/support/engine_test.h"
#include "tests/support/faults.h"

namespace dbengine {
namespace {

class Access : public EngineTest {
protected:
    Access() {
        Rows numbered;
        for (int n = 1; n <= 5000; ++n) numbered.push_back({std::to_string(n), "padding"});
        create("t.dbf", {{"N", 'N', 5}, {"PAD", 'C', 90}}, numbered);
    }

    static int readsDuring(const std::function<void()>& work) {
        int reads = 0;
        os::setFaultInjector([&](os::FileCall call, const os::Path&) {
            reads += call == os::FileCall::Read;
            return 0;
        });
        work();
        os::setFaultInjector({});
        return reads;
    }
};

TEST_F(Access, RecordNumbersAreChecked) {
    TDbfTable& table = *currentArea();
    for (const int n : {0, 5001}) {
        EXPECT_FALSE(GetDbfRecord(table, n));
        EXPECT_EQ(takeError(), "212: Invalid record number = " + std::to_string(n) + " (t.dbf)  [GetDbfRecord]");
    }
    EXPECT_TRUE(PutDbfRecord(table, 5005));
    EXPECT_EQ(table.RecordCount, 5001);
    table.DbfFile.file().resize(table.DbfFile.offsetOf(3000) + 5);
    EXPECT_FALSE(GetDbfRecord(table, 3000));
    EXPECT_EQ(takeError(), "213: File:  t.dbf  [GetDbfRecord]");
}

TEST_F(Access, AFileCutShortOfItsCountOpensOnlyToRepair) {
    CloseAllAreas();
    const std::string file = path("t.dbf");
    std::string bytes = os::readFile(file);
    const std::size_t header = bytes.size() - 1 - 5000 * 96;
    bytes.resize(header + 20 * 96 + 50);
    os::writeFile(file, bytes);
    for (const bool exclusive : {true, false}) {
        EXPECT_FALSE(UseTable({file, exclusive}));
        EXPECT_EQ(takeError(), "213: t.dbf ends after 20 records, but its header counts 5000. [Use/OpenDbf]");
        EXPECT_EQ(os::readFile(file), bytes);
    }
    tableSettings.AutoFixRecCount = true;
    ASSERT_TRUE(UseTable({file, true}));
    EXPECT_EQ(RecCount(), 20);
    tableSettings.AutoFixRecCount = false;
}

TEST_F(Access, ScansReadInBlocksWhereSharingAllows) {
    EXPECT_LT(readsDuring([] { EXPECT_EQ(rows().size(), 5000U); }), 30);
    EXPECT_LT(readsDuring([] {
                  for (GoBottom(); !dBOF(); Skip(-1)) ASSERT_EQ(user().integer(1), RecNo());
              }),
              30);
    open(1, "t.dbf");
    EXPECT_LT(readsDuring([] { EXPECT_EQ(countVisible(), 5000); }), 30);
}

TEST_F(Access, AFailedAppendLeavesTheTableAsItWas) {
    for (const int nth : {1, 2}) {
        {
            const test::FileFault fault(nth);
            Append();
        }
        EXPECT_EQ(takeError(), "101: File:  t.dbf [Replace/Append/PutDbfRecord]");
        EXPECT_EQ(RecCount(), 5000);
        open(1, "t.dbf");
        EXPECT_EQ(RecCount(), 5000);
        open(1, "t.dbf", true);
    }
}

TEST_F(Access, GatheredRecordsCanBeReadAndChangedAndTheirLossIsReported) {
    AppendBatch batch(*currentArea());
    appendRow({"5001"});
    appendRow({"5002"});
    Skip(-1);
    user().setText(2, "changed");
    Replace();
    EXPECT_EQ(rows().at(5000), (Row{"5001", "changed"}));
    {
        const test::FileFault fault(1);
        EXPECT_FALSE(batch.finish());
    }
    EXPECT_EQ(rows().size(), 5000U);
}

TEST_F(Access, TextIsOemAndEncryptedInTheFileOnly) {
    const RecordCipher flip = [](std::span<char> bytes) {
        for (char& c : bytes) c ^= 1;
    };
    create("c.dbf", {{"A", 'C', 2}});
    UseCrypt(path("c.dbf EXCLUSIVE"), nullptr, 0, flip, flip);
    appendRow(
        {"\xE9"
         "b"});
    EXPECT_EQ(currentArea()->RecBuf.view(),
              " \xE9"
              "b");
    EXPECT_EQ(rows(), Rows{{"\xE9"
                            "b"}});
    EXPECT_EQ(Peek(1, 1),
              "\x83"
              "c");
    workAreas.ansiTables = true;
    UseCrypt(path("c.dbf"), nullptr, 0, flip, flip);
    EXPECT_EQ(rows(), Rows{{"\x82"
                            "b"}});
}

}  // namespace
}  // namespace dbengine
