#include "dbengine/expression/expression.h"

#include "dbengine/area/hooks.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/numbers.h"
#include "dbengine/base/strings.h"
#include "dbengine/expression/field_access.h"
#include "dbengine/expression/julian.h"
#include "dbengine/expression/parser.h"

namespace dbengine {
namespace {

void clearExpressionError() {
    for (int* code : {&errorState.DbfError, &errorState.pendingCode})
        if (*code >= firstExpressionError && *code <= lastExpressionError) *code = 0;
}

/// Runs the program; its result is left at the bottom of the work stack.
void Engine(TCompiledExpr& expression) {
    ExprValue* top = expression.workStack.data();
    for (const TExprItem& item : expression.code) {
        top -= item.argumentCount;
        switch (item.kind) {
            case TExprItem::Kind::Number: top->number = item.number; break;
            case TExprItem::Kind::Text: top->text.borrow(item.text); break;
            case TExprItem::Kind::Field: readField(item.field, *top); break;
            case TExprItem::Kind::Operation: item.run(top); break;
        }
        ++top;
    }
}

}  // namespace

void ParserInit() {
    expressionSettings = {};
    ParserHooks = {
        .Compile = AssignExpr,
        .Evaluate = [](TCompiledExpr& condition) { return Evaluate(condition).isTrue() && condition.type == 'L'; },
        .ParserLinked = true};
}

std::shared_ptr<TCompiledExpr> AssignExpr(const std::string& text) {
    clearExpressionError();
    std::shared_ptr<TCompiledExpr> expression;
    recordingFailure([&] { expression = std::make_shared<TCompiledExpr>(compileExpression(text)); });
    return expression;
}

int CheckExpr(std::string& text, bool asKey) {
    clearError();
    text = RTrim(text);
    if (text.empty()) return errEmptyExpression;
    if (asKey && text.size() > maxKeyExpressionLength) return errExpressionTooLong;
    try {
        const char type = compileExpression(text).type;
        if (asKey) return type == 'M' || type == 'L' ? errNotAKey : 0;
        return type == 'L' ? 0 : errNotLogical;
    } catch (const Failure& failure) {
        return failure.code();
    }
}

const ExprValue& Evaluate(TCompiledExpr& expression) {
    Engine(expression);
    return expression.workStack.front();
}

std::string SEvaluate(TCompiledExpr* expression) {
    if (!expression) {
        SetError(errNotCompiled, "Possibly AssignExpr has not been called [SEvaluate]");
        return {};
    }
    const ExprValue& value = Evaluate(*expression);
    switch (expression->type) {
        case 'D': return JulianToDate(value.number);
        case 'L': return value.isTrue() ? ".T." : ".F.";
        case 'N':
            return errorState.DbfError == errDivisionByZero
                       ? Replicate('*', expression->width)
                       : formatNumber(value.number, expression->width, expression->decimals);
        default: return std::string(value.text.view());
    }
}

std::string EvalStr(const std::string& text) {
    const auto expression = AssignExpr(text);
    return expression ? SEvaluate(expression.get()) : std::string();
}

}  // namespace dbengine
