#include "dbtool/controls/ansi_text.h"

#include "dbengine/dataset/area_dataset.h"
#include "platform/dataset/data_set.h"

namespace dbtool {
namespace {

[[noreturn]] void refuse(const QString& text, const dataset::TField& field) {
    throw dataset::EDatabaseError("'" + text.toStdString() + "' does not fit in field '" + field.DisplayName() + "'");
}

}  // namespace

dbengine::TextCodec& codecOf(const dataset::TDataSet* dataSet) {
    const auto* table = dynamic_cast<const dbengine::TVkDataSet*>(dataSet);
    return dbengine::TextCodec::of(table ? table->TextEncoding() : std::string());
}

QString fromStored(const dataset::TDataSet* dataSet, std::string_view bytes) {
    dbengine::TextCodec& codec = codecOf(dataSet);
    return codec.ansi() ? fromAnsi(bytes) : QString::fromStdString(codec.toUtf8(bytes));
}

std::string toStored(const dataset::TDataSet* dataSet, const QString& text) {
    dbengine::TextCodec& codec = codecOf(dataSet);
    if (codec.ansi()) return toAnsi(text);
    std::optional<std::string> bytes = codec.fromUtf8(text.toStdString());
    if (!bytes) throw dataset::EDatabaseError("'" + text.toStdString() + "' can't be written in " + codec.memory());
    return std::move(*bytes);
}

std::string toField(const dataset::TField& field, const QString& text) {
    dbengine::TextCodec& codec = codecOf(&field.DataSet());
    if (codec.ansi()) return toAnsi(text);
    std::optional<std::string> bytes = codec.fromUtf8(text.toStdString());
    const bool fits = bytes && (field.DataType() != dataset::ftString || std::ssize(*bytes) <= field.Size());
    if (!fits) refuse(text, field);
    return std::move(*bytes);
}

}  // namespace dbtool
