#pragma once

#include <QButtonGroup>
#include <QGroupBox>

namespace ui {

/// A titled box of radio buttons, of which the first is chosen at the start. Its property "value" is the index.
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int value READ index WRITE setIndex)

public:
    RadioGroup(const QString& title, const QStringList& items, int columns = 1);

    int index() const { return buttons_.checkedId(); }
    /// An index beyond the items changes nothing.
    void setIndex(int index);
    QAbstractButton* button(int index) const { return buttons_.button(index); }

signals:
    /// Another item became the chosen one, by a click or by `setIndex`.
    void chosen(int index);

private:
    QButtonGroup buttons_;
};

}  // namespace ui
