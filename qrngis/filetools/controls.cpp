#include "qrngis/filetools/controls.h"

#include <QLineEdit>

#include "mappack/model/error.h"

namespace qrngis {

int integerIn(const QLineEdit& edit) {
    bool isInteger = false;
    const int number = edit.text().toInt(&isInteger);
    if (!isInteger) throw mappack::Error("'" + edit.text() + "' is not a valid integer value");
    return number;
}

}  // namespace qrngis
