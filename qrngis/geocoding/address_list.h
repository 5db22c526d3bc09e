#pragma once

#include <QString>
#include <vector>

#include "platform/os/path.h"

namespace qrngis {

struct ListedAddress {
    QString address;
    QString identifier;
};

enum class ListColumns {
    One,   ///< The address.
    Five,  ///< An identifier, and four parts of the address.
};

/// Whether it is an existing ".xls", ".xlsx", ".csv" or ".txt" file.
bool isAddressList(const os::Path& file);

/// The rows up to the first whose first column is empty; of a workbook at most 10001. Throws an error that names the
/// file.
std::vector<ListedAddress> readAddressList(const os::Path& file, ListColumns columns);

}  // namespace qrngis
