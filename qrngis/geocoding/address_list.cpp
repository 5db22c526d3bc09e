#include "qrngis/geocoding/address_list.h"

#include <QStringDecoder>

#include "mappack/formats/files.h"
#include "mappack/formats/table_file.h"
#include "mappack/formats/text_encoding.h"

namespace qrngis {
namespace {

using mappack::hasExtension;
using mappack::toText;

constexpr std::size_t mostSheetRows = 10001;

bool isWorkbook(const os::Path& file) { return hasExtension(toText(file), {u".xls", u".xlsx"}); }

QString decoded(std::string_view bytes) {
    if (const auto marked = QStringConverter::encodingForData(QByteArrayView(bytes)))
        return QStringDecoder(*marked).decode(QByteArrayView(bytes));
    mappack::TextCodec utf8OrAnsi({});
    return QString::fromUtf8(QByteArrayView(utf8OrAnsi.decode(bytes)));
}

std::vector<QStringList> textRows(const os::Path& file, ListColumns columns) {
    std::vector<QStringList> rows;
    for (const QString& line : decoded(os::readFile(file)).replace("\r\n", "\n").replace('\r', '\n').split('\n'))
        rows.push_back(columns == ListColumns::One ? QStringList{line} : line.split(','));
    return rows;
}

}  // namespace

bool isAddressList(const os::Path& file) {
    std::error_code unreachable;
    return is_regular_file(file, unreachable) && (isWorkbook(file) || hasExtension(toText(file), {u".csv", u".txt"}));
}

std::vector<ListedAddress> readAddressList(const os::Path& file, ListColumns columns) {
    std::vector<ListedAddress> list;
    for (QStringList& row :
         isWorkbook(file) ? mappack::readSheet(toText(file), mostSheetRows) : textRows(file, columns)) {
        row.resize(5);
        if (row[0].isEmpty()) break;
        list.push_back(columns == ListColumns::One ? ListedAddress{row[0]}
                                                   : ListedAddress{row.mid(1).join(','), row[0]});
    }
    return list;
}

}  // namespace qrngis
