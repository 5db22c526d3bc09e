#include "dbtool/controls/choice_boxes.h"

#include <QRegularExpression>
#include <QScreen>
#include <QStyle>

#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/radio_group.h"

namespace dbtool {
namespace {

constexpr int iconSize = 32;
constexpr int gap = 10;
constexpr int widestEvenRow = 200;

QStringList wordsOf(const QString& text) { return text.split(' ', Qt::SkipEmptyParts); }

QIcon iconFor(QChar letter) {
    const QStyle& style = *QApplication::style();
    switch (letter.toUpper().unicode()) {
        case '!': return style.standardIcon(QStyle::SP_MessageBoxWarning);
        case '?': return style.standardIcon(QStyle::SP_MessageBoxQuestion);
        case 'A': return QApplication::windowIcon();
        case 'H': return style.standardIcon(QStyle::SP_MessageBoxCritical);
        case 'I': return style.standardIcon(QStyle::SP_MessageBoxInformation);
        default: return {};
    }
}

QLabel* messageLabel(QString message, int widthLimit) {
    message.remove(" CENTERTEXT", Qt::CaseInsensitive).replace(QRegularExpression("\r\n|\n\r|[\r\n;]"), "\n");
    auto* label = ui::named<QLabel>("Message", message);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(std::min(label->sizeHint().width(), widthLimit));
    label->setWordWrap(true);
    return label;
}

QChar hotKeyOf(const QString& caption) {
    const qsizetype after = caption.indexOf('&') + 1;
    return caption[after < caption.size() ? after : 0].toUpper();
}

}  // namespace

QWidget* frontWindow() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

TDialogForm::TDialogForm(const QString& caption, QChar icon, const QString& message, const QStringList& buttons)
    : Form("TDialogForm", caption.trimmed(), frontWindow()) {
    setWindowFlag(Qt::FramelessWindowHint, windowTitle().isEmpty());
    QHBoxLayout* top = ui::row({});
    if (const QIcon picture = iconFor(icon); !picture.isNull()) {
        auto* label = new QLabel;
        label->setPixmap(picture.pixmap(iconSize));
        top->addWidget(label, 0, Qt::AlignTop);
    }
    top->addWidget(messageLabel(message, screen()->availableSize().width() - iconSize - 5 * gap), 1);
    top->setSpacing(gap);
    setLayout(ui::column({top, buttonRow(buttons)}));
    layout()->setSpacing(gap);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QLayout* TDialogForm::buttonRow(const QStringList& captions) {
    const auto widthFor = [this](const QString& caption) {
        return fontMetrics().horizontalAdvance("W" + caption + "W");
    };
    int widest = 0;
    for (const QString& caption : captions) widest = std::max(widest, widthFor(caption));
    const bool even = (widest + gap) * captions.size() - gap <= widestEvenRow;

    QHBoxLayout* row = ui::row({ui::stretch});
    row->setSpacing(gap);
    for (int number = 1; const QString& caption : captions) {
        const QByteArray name = "button" + QByteArray::number(number);
        QPushButton* button = ui::button(name, caption, this, [this, number] { done(number); });
        button->setFixedWidth(even ? widest : widthFor(caption));
        button->setAutoDefault(true);
        row->addWidget(button);
        ++number;
    }
    row->addStretch(1);
    return row;
}

QChar ChoiceBox(const QString& caption, QChar icon, const QString& message, const QString& buttons) {
    const QStringList labels = wordsOf(buttons.trimmed().isEmpty() ? "&OK" : buttons);
    TDialogForm box(caption, icon, message, labels);
    QApplication::beep();
    const int pressed = ui::showModal(box);
    return pressed > 0 ? hotKeyOf(labels[pressed - 1]) : QChar(' ');
}

TChoiceDlg::TChoiceDlg(const QString& caption, const QStringList& items)
    : Form("ChoiceDlg", caption, frontWindow()),
      rGroup(ui::named<ui::RadioGroup>("rGroup", QString(), items, items.size() < 4 ? 1 : 2)) {
    QPushButton* okButton = ui::button("okButton", "&OK", this, &QDialog::accept);
    okButton->setDefault(true);
    QWidget* bPanel = ui::panel(ui::row({ui::stretch, okButton, ui::stretch}));
    bPanel->setObjectName("bPanel");
    setLayout(ui::column({{rGroup, 1}, bPanel}));
    constexpr int titleBarButtons = 100;
    resize(std::max(289, fontMetrics().horizontalAdvance(caption) + titleBarButtons), 108);
    okButton->setFocus();
}

int TChoiceDlg::index() const { return rGroup->index(); }

int RadioChoice(const QString& caption, const QString& items) {
    TChoiceDlg box(caption, wordsOf(items));
    ui::showModal(box);
    return box.index();
}

}  // namespace dbtool
