#pragma once

#include <QString>
#include <vector>

namespace mappack {

struct ConditionToken {
    enum class Kind { Word, QuotedName, Text, Number, Symbol, End };

    Kind kind = Kind::End;
    /// Without quotes.
    QString text;
};

/// The tokens of a condition, the last being `End`. Throws `Error`.
std::vector<ConditionToken> tokenizeCondition(const QString& condition);

[[noreturn]] void throwBadCondition(const QString& fault);

}  // namespace mappack
