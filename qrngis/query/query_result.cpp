#include "qrngis/query/query_result.h"

#include "mappack/model/column_numbers.h"

namespace qrngis {

using namespace mappack;

namespace {

struct SortKey {
    enum class Kind { Empty, Number, Text };

    Kind kind = Kind::Empty;
    double number = 0;
    QString text;

    bool operator<(const SortKey& other) const {
        return std::tie(kind, number, text) < std::tie(other.kind, other.number, other.text);
    }
};

SortKey sortKey(const Column& column, Row row) {
    if (const double number = numberOrNan(column, row); std::isfinite(number)) return {SortKey::Kind::Number, number};
    QString text = column.value(row).toText().toCaseFolded();
    return {text.isEmpty() ? SortKey::Kind::Empty : SortKey::Kind::Text, 0, std::move(text)};
}

}  // namespace

QueryResult::QueryResult(QString layerName, AttributeTable table, const std::vector<Uid>& uids)
    : layerName_(std::move(layerName)), table_(std::move(table)) {
    for (const Uid uid : uids) records_.push_back({Row(records_.size()), uid});
}

QStringList QueryResult::headers() const {
    QStringList names;
    for (const Field& field : table_.fields()) names << field.name;
    return names;
}

int QueryResult::findColumn(const QString& header) const {
    for (int column = 0; column < columnCount(); ++column)
        if (field(column).name.compare(header, Qt::CaseInsensitive) == 0) return column;
    return -1;
}

void QueryResult::sort(int column, Qt::SortOrder order) {
    std::vector<std::pair<SortKey, Record>> keyed;
    keyed.reserve(records_.size());
    for (const Record& record : records_) keyed.emplace_back(sortKey(table_.column(column), record.row), record);
    std::ranges::stable_sort(keyed, [order](const auto& a, const auto& b) {
        return order == Qt::AscendingOrder ? a.first < b.first : b.first < a.first;
    });
    std::ranges::transform(keyed, records_.begin(), [](const auto& entry) { return entry.second; });
}

void QueryResult::addColumn(const Field& field, const std::function<Value(int)>& valueOf) {
    table_.addField(field);
    Column& column = table_.editColumn(columnCount() - 1);
    for (int row = 0; row < rowCount(); ++row) column.set(records_[row].row, valueOf(row));
}

}  // namespace qrngis
