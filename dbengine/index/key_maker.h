#pragma once

#include <array>
#include <string>
#include <string_view>

#include "dbengine/area/area.h"
#include "dbengine/expression/program.h"
#include "dbengine/index/key_order.h"

namespace dbengine {

/// A tag's compiled expressions: turns the current record of the selected area into its key.
class KeyMaker {
public:
    /// `key` is of type C, N or D. `condition` is logical, or null for a tag of all records.
    KeyMaker(std::shared_ptr<TCompiledExpr> key, std::shared_ptr<TCompiledExpr> condition);

    char type() const { return key_->type; }
    bool hasCondition() const { return condition_ != nullptr; }

    /// The length of the key of the current record, before it is fitted to the tag, and that of a blank record.
    std::size_t naturalLength();
    std::size_t blankLength();

    /// Whether the record satisfies the FOR condition.
    bool includesRecord();
    /// The key as the tag stores it; a text is cut or padded to `length`. Valid until the next call.
    std::string_view key(std::size_t length);
    /// The key as a text to show.
    std::string keyText();

private:
    std::shared_ptr<TCompiledExpr> key_;
    std::shared_ptr<TCompiledExpr> condition_;
    std::array<char, maxKeyLength> buffer_{};
};

}  // namespace dbengine
