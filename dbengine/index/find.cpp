#include "dbengine/index/find.h"

#include <algorithm>
#include <optional>

#include "dbengine/area/conditions.h"
#include "dbengine/area/navigation.h"
#include "dbengine/base/dates.h"
#include "dbengine/base/numbers.h"
#include "dbengine/base/strings.h"
#include "dbengine/expression/bcd.h"
#include "dbengine/expression/julian.h"
#include "dbengine/index/index_error.h"
#include "dbengine/index/index_locks.h"
#include "dbengine/index/index_state.h"
#include "dbengine/index/tag_navigation.h"

namespace dbengine {
namespace {

enum class Search { Prefix, Exact, Near };

/// A search text as a key of one tag.
class SearchKey {
public:
    SearchKey(std::string_view text, const KeyOrder& order, Search search) : order_(order), significant_(order.length) {
        if (order.type == 'N') {
            setValue(StrToBcd(text, 0));
            valid_ = isPlainNumber(text);
        } else if (order.type == 'D') {
            setValue(DateToJulian(trim(text)));
            valid_ = dateOfPicture(trim(text)) || trim(text).find_first_not_of("/-. ") == std::string_view::npos;
        } else {
            setText(text, search);
        }
    }

    /// False for a text that is no value of the key's type, which finds nothing.
    bool valid() const { return valid_; }

    /// Comes before every key that matches.
    std::string_view bytes() const { return {bytes_.data(), order_.length}; }

    bool matches(std::string_view key) const {
        if (order_.type != 'C') return order_.compare(key.data(), bytes_.data()) == 0;
        return !tooLong_ && key.starts_with(bytes().substr(0, significant_));
    }

private:
    template <class Value>
    void setValue(const Value& value) {
        std::memcpy(bytes_.data(), &value, sizeof value);
    }

    void setText(std::string_view text, Search search) {
        bytes_.fill(search == Search::Exact ? ' ' : order_.descending ? '\xFF' : '\0');
        const std::size_t length = text.copy(bytes_.data(), order_.length);
        if (currentArea()->OemTranslate) ansiToOem({bytes_.data(), length});
        if (search != Search::Exact) significant_ = length;
        tooLong_ = text.find_first_not_of(' ', length) != std::string_view::npos;
    }

    const KeyOrder& order_;
    std::array<char, maxKeyLength> bytes_{};
    std::size_t significant_;
    bool tooLong_ = false;
    bool valid_ = true;
};

/// Moves the table to the entry under the cursor; true when that record is visible.
bool visitEntry(TTagControl& tag) {
    const std::int32_t record = settleOnEntry(tag);
    Dbf4RawGo(record);
    return currentArea()->CurRecNo == record && RecordVisible();
}

/// Whether the key was found; none for an empty tag, where nothing moves.
std::optional<bool> SeekKey(AreaIndex& index, std::string_view text, Search search) {
    CheckIndexChanged(index);
    TTagControl& tag = index.controlling();
    const SearchKey wanted(text, tag.tree.order(), search);
    tag.displaced = true;
    if (!tag.cursor.seek(wanted.bytes()) && !tag.cursor.last()) return std::nullopt;
    do {
        const bool matches = wanted.valid() && wanted.matches(tag.cursor.key());
        if (!matches && (search != Search::Near || !wanted.valid())) break;
        if (visitEntry(tag)) return matches;
    } while (!failed() && tag.cursor.next());
    tag.bof = false;
    GoIndexEof(index);
    return false;
}

bool searchFor(std::string_view text, Search search) {
    AreaIndex* index = requireIndex("Find");
    if (!index) return false;
    if (index->naturalOrder) IndexError(errInternal, "Cannot use Find() with index order 0 (natural order) [Find]");
    if (index->naturalOrder || text.empty()) return false;

    clearError();
    std::optional<bool> found;
    recordingFailure([&] { asIndexReader([&] { found = SeekKey(*index, text.substr(0, maxKeyLength), search); }); });
    indexState.found = found.value_or(false);
    if (found.has_value()) DoRelation();
    return indexState.found;
}

}  // namespace

bool Find(std::string_view text) { return searchFor(text, Search::Prefix); }

bool FindExactKey(std::string_view text) { return searchFor(text, Search::Exact); }

bool FindNearKey(std::string_view text) { return searchFor(text, Search::Near); }

bool Found() { return indexState.found; }

}  // namespace dbengine
