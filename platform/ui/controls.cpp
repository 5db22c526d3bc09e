#include "platform/ui/controls.h"

namespace ui {
namespace {

template <class Box>
Box* boxOf(std::initializer_list<Item> items) {
    auto* box = new Box;
    for (const Item& item : items) {
        if (item.widget)
            box->addWidget(item.widget, item.grow);
        else if (item.layout)
            box->addLayout(item.layout, item.grow);
        else
            box->addStretch(item.grow);
    }
    return box;
}

}  // namespace

QHBoxLayout* row(std::initializer_list<Item> items) { return boxOf<QHBoxLayout>(items); }
QVBoxLayout* column(std::initializer_list<Item> items) { return boxOf<QVBoxLayout>(items); }

QFormLayout* fields(std::initializer_list<std::pair<QString, Item>> rows) {
    auto* form = new QFormLayout;
    for (const auto& [label, item] : rows)
        item.widget ? form->addRow(label, item.widget) : form->addRow(label, item.layout);
    return form;
}

QGroupBox* group(const QString& title, QLayout* content) {
    auto* box = new QGroupBox(title);
    box->setLayout(content);
    return box;
}

QWidget* panel(QLayout* content) {
    auto* widget = new QWidget;
    content->setContentsMargins({});
    widget->setLayout(content);
    return widget;
}

}  // namespace ui
