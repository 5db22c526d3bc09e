#include "qrngis/settings/options.h"

#include "common/utilities.h"

namespace qrngis {

QColor ParseColorText(const QString& text) {
    const auto channel = [&](int n) {
        bool isInteger = false;
        const int value = common::GetToken(":", text, n).toInt(&isInteger);
        if (!isInteger)
            throw std::runtime_error(
                ("'" + text + "' is not a valid colour. Write it as red:green:blue.").toStdString());
        return value & 0xFF;
    };
    return {channel(1), channel(2), channel(3)};
}

QString colorText(const QColor& color) {
    return QString::asprintf("%d:%d:%d", color.red(), color.green(), color.blue());
}

}  // namespace qrngis
