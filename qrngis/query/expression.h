#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace qrngis {

/// Arithmetic over numbers and variables, parsed once: + - * /, parentheses, the constant E and the functions Sqrt,
/// Sin, Cos, Tan, Abs, Exp, Log10, Pow, Round, RoundUp and RoundDown, in any case.
class Expression {
public:
    /// The number of the variable with this name, or -1. A name is any text between operators, parentheses and commas.
    using FindVariable = std::function<int(const QString& name)>;

    /// A text that can't be parsed makes an expression that has no value.
    Expression(const QString& text, const FindVariable& findVariable);

    /// Nothing when a variable or any step on the way is not a finite number, as after a division by zero.
    std::optional<double> eval(const std::function<double(int variable)>& valueOf) const;

private:
    class Parser;

    /// In postfix order: an operation on the last two values, else a variable, else a number.
    struct Step {
        double (*operation)(double, double) = nullptr;
        int variable = -1;
        double number = 0;
    };

    std::vector<Step> steps_;
};

/// `number` with two decimals, halves rounded away from zero.
QString twoDecimals(double number);

}  // namespace qrngis
