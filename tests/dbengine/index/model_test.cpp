#include <random>

#include "dbengine/area/pack.h"
#include "dbengine/base/strings.h"
#include "dbengine/index/area_index.h"
#include "tests/dbengine/index/indexed_table.h"

namespace dbengine {
namespace {

struct Row : Person {
    bool deleted = false;
};

using Key = std::pair<double, std::string>;

struct TagModel {
    TTagInfo tag;
    std::function<Key(const Row&)> key;
    std::function<bool(const Row&)> includes = [](const Row&) { return true; };
    /// A unique tag gives each key to the record that came with it while it was free.
    std::map<Key, std::int32_t> owners{};
};

Key byName(const Row& row) { return {0, PadRight(row.name, 10)}; }
Key byAmount(const Row& row) { return {row.amount, ""}; }
Key byBirth(const Row& row) { return {row.born ? julianDay(*row.born) : 1e100, ""}; }

class IndexModel : public IndexedTable, public testing::WithParamInterface<unsigned> {
protected:
    int below(int limit) { return std::uniform_int_distribution(0, limit - 1)(random_); }

    Person randomPerson() {
        const std::optional<Date> born = dateOfJulianDay(2415000 + below(400) * 111);
        return {std::to_string(below(600)), (below(4000) - 2000) / 4.0, below(20) == 0 ? std::nullopt : born};
    }

    void note(std::int32_t recNo, const Row& row) {
        const bool isNew = recNo > std::ssize(rows_);
        if (isNew) rows_.push_back(row);
        for (TagModel& model : models_) {
            const Key oldKey = model.key(rows_[recNo - 1]);
            if (!isNew && oldKey == model.key(row)) continue;
            const auto owner = model.owners.find(oldKey);
            if (owner != model.owners.end() && owner->second == recNo) model.owners.erase(owner);
            if (model.tag.unique) model.owners.emplace(model.key(row), recNo);
        }
        rows_[recNo - 1] = row;
    }

    void appendOne() {
        const Person person = randomPerson();
        append(person);
        note(RecCount(), {person});
    }

    void changeOne(int deleteOdds) {
        const std::int32_t recNo = 1 + below(RecCount());
        Set_Order_To(below(5));
        Go(recNo);
        Row row = rows_[recNo - 1];
        if (below(2) == 0) {
            row = {randomPerson(), row.deleted};
            replace(row);
        } else {
            row.deleted = below(100) < deleteOdds;
            row.deleted ? DeleteRec() : RecallRec();
        }
        note(recNo, row);
    }

    /// Equal keys in record order, as a build leaves them.
    Records expected(const TagModel& model, bool freshlyBuilt) const {
        Records records;
        std::set<Key> seen;
        for (std::int32_t recNo = 1; recNo <= std::ssize(rows_); ++recNo) {
            const Key key = model.key(rows_[recNo - 1]);
            const bool owns = model.owners.contains(key) && model.owners.at(key) == recNo;
            const bool first = seen.insert(key).second;
            if (model.tag.unique ? (freshlyBuilt ? first : owns) : model.includes(rows_[recNo - 1]))
                records.push_back(recNo);
        }
        std::ranges::stable_sort(records, inOrderOf(model));
        return records;
    }

    std::function<bool(std::int32_t, std::int32_t)> inOrderOf(const TagModel& model) const {
        return [&](std::int32_t a, std::int32_t b) {
            if (model.tag.descending) std::swap(a, b);
            return model.key(rows_[a - 1]) < model.key(rows_[b - 1]);
        };
    }

    void checkEveryTag() {
        for (const TagModel& model : models_) {
            SCOPED_TRACE(model.tag.name);
            Records forward = walk(model.tag.name);
            EXPECT_EQ(walkBack(), Records(forward.rbegin(), forward.rend()));
            EXPECT_TRUE(std::ranges::is_sorted(forward, inOrderOf(model)));
            std::ranges::sort(forward);
            std::ranges::stable_sort(forward, inOrderOf(model));
            ASSERT_EQ(forward, expected(model, false));
            // Going to a record seeks its key from the root, so this tries every separator.
            for (const std::int32_t recNo : forward) Go(recNo);
        }
    }

    static std::size_t depthOf(const std::string& tag) {
        SetOrderToTag(tag);
        GoTop();
        return openIndex()->controlling().cursor.path().size();
    }

    std::mt19937 random_{GetParam()};
    std::vector<Row> rows_;
    std::vector<TagModel> models_ = {
        {{"TEXT", wideName}, byName},
        {{"DOWN", wideName, "", true}, byName},
        {{"NUMBER", "AMOUNT"}, byAmount},
        {{"UNIQUE", wideName, "", false, true}, byName},
        {{"NUMDOWN", "AMOUNT", "", true}, byAmount},
        {{"DATE", "BORN"}, byBirth},
        {{"DATEDOWN", "BORN", "", true, true}, byBirth},
        {{"LIVE", wideName, "AMOUNT > -400 .AND. .NOT. DELETED()"},
         byName,
         [](const Row& row) { return row.amount > -400 && !row.deleted; }},
        {{"FLAG", "IIF(DELETED(), 'D', 'L') + SPACE(19)"},
         [](const Row& row) {
             return Key{!row.deleted, ""};
         }},
    };
};

TEST_P(IndexModel, RandomChangesKeepEveryKindOfTagTrue) {
    SetAutoErrorCheck(true);
    SetRaiseOnError(true);
    Tags tags;
    for (const TagModel& model : models_) tags.push_back(model.tag);
    while (RecCount() < static_cast<int>(GetParam())) appendOne();
    index(tags);

    while (RecCount() < 4200) below(4) == 0 && RecCount() > 0 ? changeOne(30) : appendOne();
    ASSERT_NO_FATAL_FAILURE(checkEveryTag());
    for (const char* tag : {"TEXT", "NUMBER", "UNIQUE", "LIVE"}) EXPECT_GE(depthOf(tag), 3u) << tag;

    for (const int deleteOdds : {100, 50}) {
        for (std::int32_t recNo = 1; deleteOdds == 100 && recNo <= RecCount(); ++recNo) {
            if (below(200) == 0) continue;
            Set_Order_To(0);
            Go(recNo);
            DeleteRec();
            rows_[recNo - 1].deleted = true;
        }
        for (int i = 0; i < 1000; ++i) changeOne(deleteOdds);
        open(1, true);
        ASSERT_NO_FATAL_FAILURE(checkEveryTag());
    }

    ASSERT_TRUE(Pack());
    std::erase_if(rows_, [](const Row& row) { return row.deleted; });
    for (const TagModel& model : models_) EXPECT_EQ(walk(model.tag.name), expected(model, true)) << model.tag.name;
}

// The seed is also the number of records that the index is first built from.
INSTANTIATE_TEST_SUITE_P(Seeds, IndexModel, testing::Values(0, 901));

}  // namespace
}  // namespace dbengine
