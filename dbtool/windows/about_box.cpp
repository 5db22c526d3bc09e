#include "dbtool/windows/about_box.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>

#include "common/version_strings.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text.h"

namespace dbtool {

TAboutgisf::TAboutgisf(const os::Path& program, QWidget* owner)
    : Form("TAboutgisf", "About YONK", owner), Memo1(ui::named<QPlainTextEdit>("Memo1")) {
    const QDate date = QFileInfo(ui::toText(program)).lastModified().date();
    const QStringList lines = {"Norvane: create, browse and merge dBASE tables",
                               "",
                               "The database tool of QRNGIS.",
                               "Its guide is on the web: choose Help, Guide.",
                               "",
                               "Version: " + common::GetFileVersionString(program, common::VersionKey::FileVersion),
                               "Date: " + QLocale().toString(date, QLocale::ShortFormat),
                               "",
                               "",
                               ""};
    Memo1->setPlainText(lines.join('\n'));
    Memo1->setReadOnly(true);
    setLayout(ui::column({Memo1, ui::row({ui::stretch, ui::button("Button2", "Print", this, &TAboutgisf::Button2Click),
                                          ui::button("Button1", "Close", this, &QWidget::close)})}));
    resize(420, 260);
}

void TAboutgisf::Button2Click() {
    const QPrinterInfo device = QPrinterInfo::defaultPrinter();
    if (!device.isNull()) {
        QPrinter printer(device);
        Memo1->print(&printer);
        if (printer.printerState() != QPrinter::Error) return;
    }
    ui::ShowError("Error Printing text.");
}

}  // namespace dbtool
