#pragma once

#include "platform/ui/form.h"

namespace ui {
class RadioGroup;
}

// Both boxes take their captions as one text, separated by blanks.

namespace dbtool {

/// Asks with a row of buttons, and returns the hot key of the one pressed, in capitals: the character after "&", or
/// else the first. A blank when the box is just closed. `icon` is one of ! ? A H I; ";" also breaks a line of
/// `message`.
QChar ChoiceBox(const QString& caption, QChar icon, const QString& message, const QString& buttons);

/// The index of the item that is chosen when the box closes, in whatever way.
int RadioChoice(const QString& caption, const QString& items);

/// Its result is the number (from 1) of the button pressed.
class TDialogForm : public ui::Form {
    Q_OBJECT

public:
    TDialogForm(const QString& caption, QChar icon, const QString& message, const QStringList& buttons);

private:
    QLayout* buttonRow(const QStringList& captions);
};

class TChoiceDlg : public ui::Form {
    Q_OBJECT

public:
    TChoiceDlg(const QString& caption, const QStringList& items);

    int index() const;

private:
    ui::RadioGroup* rGroup;
};

/// The window above which a dialog that has no owner of its own should appear; null when there is none.
QWidget* frontWindow();

}  // namespace dbtool
