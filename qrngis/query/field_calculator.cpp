#include "qrngis/query/field_calculator.h"

#include <QRegularExpression>

#include "mappack/model/column_numbers.h"
#include "mappack/model/data_set.h"
#include "qrngis/query/expression.h"

namespace qrngis {

using namespace mappack;

namespace {

/// NaN for what is no number.
double FieldValueOf(const TGIS_DataSet& records, int field) {
    const Column& column = records.layer().column(field);
    if (column.type() == FieldType::Boolean || column.type() == FieldType::Date) return std::nan("");
    return numberOrNan(column, records.layer().rowOf(records.uid()));
}

QString EvaluateFieldExpression(const TGIS_DataSet& records, const Expression& expression) {
    const auto value = expression.eval([&](int field) { return FieldValueOf(records, field); });
    return value ? twoDecimals(*value) : "0";
}

}  // namespace

std::optional<Formula> parseFormula(const QString& text) {
    static const QRegularExpression operators("[-+*/]");
    if (!text.contains('=') || !text.contains(operators)) return std::nullopt;
    return Formula{text.section('=', 0, 0).trimmed(), text.section('=', 1, 1)};
}

int ComputeFieldValues(TGIS_LayerVector& layer, const Formula& formula, const std::function<void(int, int)>& report) {
    const Expression expression(formula.expression, [&](const QString& name) { return layer.findField(name); });
    const int target = layer.ensureField({formula.target, FieldType::String, 255});
    for (TGIS_DataSet records(layer); !records.eof(); records.next()) {
        if (records.recordNumber() % 100 == 0) report(int(records.recordNumber()), int(records.recordCount()));
        records.setValue(target, EvaluateFieldExpression(records, expression));
    }
    return target;
}

}  // namespace qrngis
