#include "dbengine/windows/message_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QScreen>

#include "platform/ui/application.h"

namespace dbengine {
namespace {

constexpr int margin = 30;
constexpr int strokeCount = 100;

Qt::WindowFlags flagsFor(bool titled) {
    const Qt::WindowFlags border = titled ? Qt::CustomizeWindowHint | Qt::WindowTitleHint : Qt::FramelessWindowHint;
    return Qt::Dialog | Qt::WindowStaysOnTopHint | border;
}

QString fullBar() { return QString(strokeCount, '|'); }

}  // namespace

TVkMsg::TVkMsg(QWidget* owner)
    : QWidget(owner, flagsFor(false)),
      FBackPanel(new QFrame(this)),
      FMessagePanel(new QLabel(FBackPanel)),
      FActiveForm(QApplication::activeWindow()) {
    setObjectName("TVkMsg");
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::yellow);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    FBackPanel->setObjectName("FBackPanel");
    FBackPanel->setLineWidth(2);
    FMessagePanel->setObjectName("FMessagePanel");
    FMessagePanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    FMessagePanel->setAlignment(Qt::AlignCenter);
    FMessagePanel->setTextFormat(Qt::PlainText);
    FMessagePanel->setMinimumSize(1, 1);  // `Show` decides the size, not the text
    for (QWidget* content : std::initializer_list<QWidget*>{FBackPanel, FMessagePanel}) {
        auto* layout = new QVBoxLayout(content->parentWidget());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }
    resize(0, 0);
}

void TVkMsg::Show(const QString& message) {
    if (!message.isEmpty()) FMessage = message;
    const bool titled = !windowTitle().isEmpty();
    const bool borderChanged = titled == windowFlags().testFlag(Qt::FramelessWindowHint);
    if (borderChanged) setWindowFlags(flagsFor(titled));
    FBackPanel->setFrameStyle(titled ? QFrame::NoFrame : QFrame::Panel | int{QFrame::Raised});

    if (const QSize needed = neededSize().expandedTo(size()); needed != size() || borderChanged) {
        resize(needed);
        centre();
    }
    FMessagePanel->setText(FMessage);
    show();
    FMessagePanel->repaint();
    ui::processPaintEvents();
}

QSize TVkMsg::neededSize() const {
    QFont titleFont = font();
    titleFont.setBold(true);
    const int width =
        std::max(fontMetrics().horizontalAdvance(FMessage), QFontMetrics(titleFont).horizontalAdvance(windowTitle()));
    return {width + margin, fontMetrics().height() + margin};
}

void TVkMsg::centre() {
    QRect place = rect();
    place.moveCenter(FActiveForm ? FActiveForm->geometry().center() : screen()->geometry().center());
    setGeometry(place);
}

TVkProgress100::TVkProgress100(QWidget* owner, const QString& caption) : TVkMsg(owner), FProgressStr(fullBar()) {
    setObjectName("TVkProgress100");
    setWindowTitle(caption);
    Show(FProgressStr);
}

void TVkProgress100::DoProgress() {
    FProgressStr = FProgressStr.isEmpty() ? fullBar() : FProgressStr.mid(1);
    Show(FProgressStr.isEmpty() ? " " : FProgressStr);  // an empty text would keep the last stroke
}

}  // namespace dbengine
