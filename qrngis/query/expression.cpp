#include "qrngis/query/expression.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <cmath>
#include <numbers>

namespace qrngis {
namespace {

/// A decimal fraction is rarely exact: 1.1 / 0.1 is a hair above 11, and would be rounded up to 12.
double snappedToHalves(double number) {
    const double nearest = std::round(number * 2) / 2;
    return std::abs(number - nearest) <= std::abs(number) * 5e-16 ? nearest : number;
}

double toMultiple(double number, double exponent, double (*rounding)(double)) {
    const double scale = std::pow(10, std::abs(std::trunc(exponent)));
    return exponent < 0 ? rounding(snappedToHalves(number * scale)) / scale
                        : rounding(snappedToHalves(number / scale)) * scale;
}

/// A second argument that is left out is 0.
struct Function {
    const char* name;
    int fewestArguments;
    int mostArguments;
    double (*apply)(double, double);
};

constexpr Function functions[] = {
    {"Sqrt", 1, 1, [](double x, double) { return std::sqrt(x); }},
    {"Sin", 1, 1, [](double x, double) { return std::sin(x); }},
    {"Cos", 1, 1, [](double x, double) { return std::cos(x); }},
    {"Tan", 1, 1, [](double x, double) { return std::tan(x); }},
    {"Abs", 1, 1, [](double x, double) { return std::abs(x); }},
    {"Exp", 1, 1, [](double x, double) { return std::exp(x); }},
    {"Log10", 1, 1, [](double x, double) { return std::log10(x); }},
    {"Pow", 2, 2, [](double x, double y) { return std::pow(x, y); }},
    {"Round", 1, 2, [](double x, double d) { return toMultiple(x, d, std::nearbyint); }},
    {"RoundUp", 1, 2, [](double x, double d) { return toMultiple(x, d, std::ceil); }},
    {"RoundDown", 1, 2, [](double x, double d) { return toMultiple(x, d, std::floor); }},
};

double add(double a, double b) { return a + b; }
double subtract(double a, double b) { return a - b; }
double multiply(double a, double b) { return a * b; }
double divide(double a, double b) { return a / b; }

/// Operators, parentheses and commas, and the trimmed texts between them. A number keeps the sign of its exponent.
QStringList tokensOf(const QString& text) {
    static const QRegularExpression token(R"([-+*/(),]|[\d.]+[eE][-+]\d+|[^-+*/(),\s][^-+*/(),]*)");
    QStringList tokens;
    for (const QRegularExpressionMatch& match : token.globalMatch(text)) tokens << match.captured().trimmed();
    return tokens;
}

}  // namespace

/// Each rule appends its steps, and is false at a fault.
class Expression::Parser {
public:
    Parser(const QString& text, const FindVariable& findVariable)
        : tokens_(tokensOf(text)), findVariable_(findVariable) {}

    std::vector<Step> parse() { return sum(0) && tokens_.isEmpty() ? steps_ : std::vector<Step>(); }

private:
    static constexpr int deepestNesting = 200;

    bool take(QStringView symbol) {
        const bool found = !tokens_.isEmpty() && tokens_.first() == symbol;
        if (found) tokens_.removeFirst();
        return found;
    }

    bool append(const Step& step) {
        steps_.push_back(step);
        return true;
    }

    bool sum(int depth) {
        if (!product(depth)) return false;
        while (const auto operation = take(u"+") ? add : take(u"-") ? subtract : nullptr)
            if (!product(depth) || !append({operation})) return false;
        return true;
    }

    bool product(int depth) {
        if (!factor(depth)) return false;
        while (const auto operation = take(u"*") ? multiply : take(u"/") ? divide : nullptr)
            if (!factor(depth) || !append({operation})) return false;
        return true;
    }

    bool factor(int depth) {
        if (tokens_.isEmpty() || depth > deepestNesting) return false;
        if (take(u"+")) return factor(depth + 1);
        if (take(u"-")) return append({.number = 0}) && factor(depth + 1) && append({subtract});
        if (take(u"(")) return sum(depth + 1) && take(u")");
        const QString name = tokens_.takeFirst();
        return take(u"(") ? call(name, depth + 1) : operand(name);
    }

    bool operand(const QString& name) {
        if (const int variable = findVariable_(name); variable >= 0) return append({.variable = variable});
        if (name.toUpper() == u"E") return append({.number = std::numbers::e});
        bool isNumber = false;
        const double number = name.toDouble(&isNumber);
        return isNumber && append({.number = number});
    }

    bool call(const QString& name, int depth) {
        const auto function = std::ranges::find_if(
            functions, [&](const Function& each) { return name.compare(each.name, Qt::CaseInsensitive) == 0; });
        if (function == std::end(functions) || !sum(depth)) return false;
        const bool second = take(u",") ? function->mostArguments == 2 && sum(depth)
                                       : function->fewestArguments == 1 && append({.number = 0});
        return second && take(u")") && append({function->apply});
    }

    QStringList tokens_;
    const FindVariable& findVariable_;
    std::vector<Step> steps_;
};

Expression::Expression(const QString& text, const FindVariable& findVariable)
    : steps_(Parser(text, findVariable).parse()) {}

std::optional<double> Expression::eval(const std::function<double(int)>& valueOf) const {
    QVarLengthArray<double, 16> values;
    for (const Step& step : steps_) {
        if (step.operation) {
            const double right = values.back();
            values.pop_back();
            values.back() = step.operation(values.back(), right);
        } else {
            values.push_back(step.variable >= 0 ? valueOf(step.variable) : step.number);
        }
        if (!std::isfinite(values.back())) return std::nullopt;
    }
    return values.isEmpty() ? std::nullopt : std::optional(values.back());
}

QString twoDecimals(double number) {
    if (std::abs(number) >= 1e18) return QString::number(number, 'g', 15);
    const double rounded = toMultiple(number, -2, std::round);
    return QString::number(rounded == 0 ? 0 : rounded, 'f', 2);
}

}  // namespace qrngis
