#pragma once

#include <QAction>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/application.h"

// Named controls and their layouts, in few words. What these return has no parent yet: a layout gives it one.
//
//     QLineEdit* editName = ui::named<QLineEdit>("editName");
//     setLayout(ui::column({ui::fields({{"Name", editName}}),
//                           ui::row({ui::stretch, ui::button("bbtnStart", "Start", this, &TfrmX::bbtnStartClick)})}));

namespace ui {

template <class Control, class... Arguments>
Control* named(const char* name, Arguments&&... arguments) {
    auto* control = new Control(std::forward<Arguments>(arguments)...);
    control->setObjectName(QLatin1String(name));
    return control;
}

/// A button that Enter does not press unless it is made the default.
template <class Receiver, class Handler>
QPushButton* button(const char* name, const QString& caption, Receiver* receiver, Handler handler) {
    auto* result = named<QPushButton>(name, caption);
    result->setAutoDefault(false);
    on(result, &QPushButton::clicked, receiver, handler);
    return result;
}

/// A command for a menu or a tool bar, owned by `receiver`.
template <class Receiver, class Handler>
QAction* action(const char* name, const QString& caption, Receiver* receiver, Handler handler) {
    auto* result = named<QAction>(name, caption, receiver);
    on(result, &QAction::triggered, receiver, handler);
    return result;
}

/// A label that looks and acts like a link.
template <class Receiver, class Handler>
QLabel* link(const char* name, const QString& caption, Receiver* receiver, Handler handler) {
    auto* result = named<QLabel>(name, "<a href='#'>" + caption.toHtmlEscaped() + "</a>");
    result->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    on(result, &QLabel::linkActivated, receiver, handler);
    return result;
}

/// A place in a layout: a control, a layout, a text that becomes a label, or empty room. `grow` is its share of the
/// room that is left over.
struct Item {
    Item(QWidget* control, int grow = 0) : widget(control), grow(grow) {}
    Item(QLayout* inner, int grow = 0) : layout(inner), grow(grow) {}
    Item(const char* text) : widget(new QLabel(text)) {}
    constexpr Item() : grow(1) {}

    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    int grow = 0;
};
inline constexpr Item stretch;

QHBoxLayout* row(std::initializer_list<Item> items);
QVBoxLayout* column(std::initializer_list<Item> items);
/// Labelled rows.
QFormLayout* fields(std::initializer_list<std::pair<QString, Item>> rows);
QGroupBox* group(const QString& title, QLayout* content);
/// A plain widget around `content`, with no margin.
QWidget* panel(QLayout* content);

}  // namespace ui
