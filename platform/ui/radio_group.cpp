#include "platform/ui/radio_group.h"

#include <QGridLayout>
#include <QRadioButton>

namespace ui {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns) : QGroupBox(title) {
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i]);
        buttons_.addButton(radio, i);
        grid->addWidget(radio, i / columns, i % columns);
    }
    setIndex(0);
    connect(&buttons_, &QButtonGroup::idToggled, this, [this](int index, bool on) {
        if (on) emit chosen(index);
    });
}

void RadioGroup::setIndex(int index) {
    if (QAbstractButton* radio = button(index)) radio->setChecked(true);
}

}  // namespace ui
