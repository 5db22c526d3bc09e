#include "mappack/model/condition_lexer.h"

#include <QRegularExpression>

#include "mappack/model/error.h"

namespace mappack {

namespace {

using Kind = ConditionToken::Kind;

/// Reads from the opening quote at `position` to behind the closing one; a doubled one stands for itself.
QString readQuoted(const QString& condition, qsizetype& position, QChar closer) {
    QString text;
    for (qsizetype i = position + 1; i < condition.size(); ++i) {
        if (condition[i] == closer) {
            if (i + 1 == condition.size() || condition[i + 1] != closer) {
                position = i + 1;
                return text;
            }
            ++i;
        }
        text += condition[i];
    }
    throwBadCondition(QString("the closing %1 is missing after %2").arg(closer, condition.mid(position)));
}

ConditionToken readToken(const QString& condition, qsizetype& position) {
    const QChar first = condition[position];
    if (first == '\'') return {Kind::Text, readQuoted(condition, position, '\'')};
    if (first == '"') return {Kind::QuotedName, readQuoted(condition, position, '"')};
    if (first == '[') return {Kind::QuotedName, readQuoted(condition, position, ']')};

    static const QRegularExpression kPlainToken(
        R"(((?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?(?![\w.]))|(\w+)|<>|<=|>=|!=|==|\|\||[-+*/%=<>(),])",
        QRegularExpression::UseUnicodePropertiesOption);
    const auto match = kPlainToken.match(condition, position, QRegularExpression::NormalMatch,
                                         QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch()) throwBadCondition(QString("\"%1\" is not expected").arg(first));
    position = match.capturedEnd();
    return {match.hasCaptured(1) ? Kind::Number : match.hasCaptured(2) ? Kind::Word : Kind::Symbol, match.captured()};
}

}  // namespace

std::vector<ConditionToken> tokenizeCondition(const QString& condition) {
    std::vector<ConditionToken> tokens;
    for (qsizetype position = 0; position < condition.size();) {
        if (condition[position].isSpace())
            ++position;
        else
            tokens.push_back(readToken(condition, position));
    }
    tokens.emplace_back();
    return tokens;
}

void throwBadCondition(const QString& fault) { throw Error("Invalid condition: " + fault + '.'); }

}  // namespace mappack
