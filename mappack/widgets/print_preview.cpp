#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include "mappack/model/error.h"
#include "mappack/widgets/dialogs.h"
#include "mappack/widgets/viewer.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace mappack {
namespace {

constexpr double kScreenDotsPerInch = 96;
constexpr double kPrintDotsPerInch = 288;
/// A poster is printed in a lower resolution rather than with more pixels along a side than these.
constexpr double kMostPixels = 5000;
constexpr double kMarginMillimetres = 12;
/// What a window manager's title bar and borders add around a window.
constexpr QSize kWindowFrame(8, 40);

}  // namespace

void printMap(const TGIS_ViewerWnd& viewer, QPrinter& printer) {
    const QRectF page(QPointF(), printer.pageRect(QPrinter::DevicePixel).size());
    QRectF frame(QPointF(), QSizeF(viewer.view().size).scaled(page.size(), Qt::KeepAspectRatio));
    frame.moveCenter(page.center());

    const QSize size = (frame.size() * kScreenDotsPerInch / printer.resolution()).toSize().expandedTo({1, 1});
    const double pixelRatio =
        std::min(kPrintDotsPerInch / kScreenDotsPerInch, kMostPixels / std::max(size.width(), size.height()));
    const MapPicture picture = MapRenderer().draw(viewer.map(), View::fitting(viewer.visibleExtent(), size, pixelRatio),
                                                  {.selectionColor = viewer.selectionColor(), .waitForServers = true});

    QPainter painter;
    if (!painter.begin(&printer)) throw Error("The printer cannot be used.");
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
    painter.drawImage(frame, picture.image.convertToFormat(QImage::Format_RGB32));
    painter.setPen(QPen(Qt::darkGray, printer.resolution() / kScreenDotsPerInch / 2));
    painter.drawRect(frame);
    painter.setPen(Qt::darkRed);
    painter.drawText(frame, Qt::AlignBottom | Qt::AlignHCenter | Qt::TextWordWrap, picture.problems.join('\n'));
    if (!painter.end()) throw Error("The map could not be printed.");
}

void showPrintPreview(TGIS_ViewerWnd& viewer) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(viewer.width() > viewer.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF() + kMarginMillimetres, QPageLayout::Millimeter);
    QPrintPreviewDialog dialog(&printer, &viewer);
    dialog.setObjectName("GIS_ControlPrintPreviewSimple");
    dialog.setWindowTitle("Print Preview");
    dialog.resize(QSize(960, 720).boundedTo(dialog.screen()->availableSize() - kWindowFrame));
    ui::on(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&] { printMap(viewer, printer); });
    ui::showModal(dialog);
}

}  // namespace mappack
