#include "qrngis/query/query_text.h"

#include <gmock/gmock.h>

#include "tests/support/qt/windows.h"

namespace qrngis {
namespace {

TEST(QueryText, OnlyATextThatStartsWithSelectIsTakenApart) {
    const std::pair<const char*, const char*> cases[] = {
        {" ", "* FROM t"},
        {"POP>10", "* FROM t WHERE POP>10"},
        {"NAME = 'Selection'", "* FROM t WHERE NAME = 'Selection'"},
        {"SELECTED = 1", "* FROM t WHERE SELECTED = 1"},
        {"A IN (SELECT 1)", "* FROM t WHERE A IN (SELECT 1)"},
        {"SELECT NAME WHERE POP>10", "UID, NAME  FROM t WHERE POP>10"},
        {" select GEOID, NAME", "UID, GEOID, NAME FROM t"},
        {"SELECT gis_uid, NAME", " gis_uid, NAME FROM t"},
        {"SELECT NOWHERE, 'where', (SELECT 1 WHERE 1) where A",
         "UID, NOWHERE, 'where', (SELECT 1 WHERE 1)  FROM t where A"},
    };
    for (const auto& [condition, selection] : cases) {
        EXPECT_EQ(BuildSqliteSelect("t", 50, condition), QString("SELECT %1 limit 50").arg(selection));
        EXPECT_EQ(BuildTopSelect("t", 50, condition), QString("SELECT TOP 50 %1").arg(selection));
    }
}

TEST(QueryText, NeitherTableNorLimitCanChangeTheStatement) {
    EXPECT_EQ(BuildTopSelect("a\"; DROP TABLE b", 1, ""), "SELECT TOP 1 * FROM \"a\"\"; DROP TABLE b\"");
    EXPECT_EQ(BuildSqliteSelect("2020_FEA", 1, ""), "SELECT * FROM \"2020_FEA\" limit 1");
    EXPECT_EQ(parseRowLimit(" 25 "), 25);
    for (const char* limit : {"", "-1", "1.5", "1; DROP TABLE t", "99999999999"})
        EXPECT_THROW(parseRowLimit(limit), std::runtime_error) << limit;
}

}  // namespace
}  // namespace qrngis
