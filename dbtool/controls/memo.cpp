#include "dbtool/controls/memo.h"

#include <QScopedValueRollback>

#include "dbengine/base/error.h"
#include "dbtool/controls/ansi_text.h"
#include "dbtool/controls/grid_columns.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace dbtool {
namespace {

dbengine::ControlBounds boundsOf(const QWidget& control) {
    return {control.x(), control.y(), control.width(), control.height()};
}

}  // namespace

TVkMemo::TVkMemo(dataset::TDataSource& source) : link_(&source) {
    link_.OnActiveChanged = link_.OnDataSetChanged = [this] { load(); };
    link_.OnRecordChanged = [this](dataset::TField* changed) {
        if (!changed || changed == field()) load();
    };
    link_.OnUpdateData = [this] { store(); };
    ui::on(this, &QPlainTextEdit::textChanged, this, &TVkMemo::beginEdit);
    ui::on(this, &QObject::objectNameChanged, this, [this] {
        if (FCaption) FCaption->setObjectName(objectName() + "Caption");
    });
}

void TVkMemo::SetDataField(std::string name) {
    store();
    dataField_ = std::move(name);
    load();
}

dataset::TField* TVkMemo::field() const {
    return link_.Active() && !dataField_.empty() ? link_.DataSet()->FindField(dataField_) : nullptr;
}

void TVkMemo::load() {
    if (exchanging_) return;
    const QScopedValueRollback exchanging(exchanging_, true);
    typed_ = false;
    damaged_ = false;
    const QString text = field() ? readField() : QString();
    if (text != toPlainText()) setPlainText(text);
}

QString TVkMemo::readField() {
    std::string damage;
    std::string bytes;
    {
        // A memo that its file has lost is the user's news, not the end of the program.
        const dbengine::UncheckedScope unchecked;
        dbengine::clearError();
        try {
            bytes = field()->AsString();
        } catch (const dbengine::EVarkelError& error) {
            damage = error.what();
        }
        if (dbengine::failed() && damage.empty()) damage = dbengine::LastErrorText();
        dbengine::clearError();
    }
    if (damage.empty()) return fromStored(link_.DataSet(), bytes).replace("\r\n", "\n");
    damaged_ = true;
    ui::ShowError(QString::fromStdString(damage));
    return {};
}

void TVkMemo::beginEdit() {
    if (exchanging_ || typed_) return;
    if (damaged_) {
        const QScopedValueRollback exchanging(exchanging_, true);
        return clear();
    }
    {
        const QScopedValueRollback exchanging(exchanging_, true);
        typed_ = field() && link_.Edit();
    }
    if (!typed_) load();
}

void TVkMemo::store() {
    if (!typed_) return;
    const QScopedValueRollback exchanging(exchanging_, true);
    // Unlike the plain text, the raw one keeps no-break spaces.
    field()->SetAsString(toField(
        *field(),
        document()->toRawText().replace(QChar::ParagraphSeparator, "\r\n").replace(QChar::LineSeparator, "\r\n")));
    typed_ = false;
}

void TVkMemo::SetCaption(const QString& text) {
    findCaption();
    if (text.isEmpty()) return delete FCaption;
    if (!FCaption) {
        FCaption = new QLabel(parentWidget());
        FCaption->setObjectName(objectName() + "Caption");
        FCaption->show();
        if (FCaptionPos == dbengine::cpDetached) FCaptionPos = dbengine::cpLeft;
    }
    FCaption->setText(text);
    FCaption->adjustSize();
    placeCaption();
}

void TVkMemo::SetCaptionPos(dbengine::TVkCaptionPosType position) {
    FCaptionPos = position;
    placeCaption();
}

bool TVkMemo::event(QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) placeCaption();
    return QPlainTextEdit::event(event);
}

void TVkMemo::findCaption() {
    if (!FCaption) FCaption = window()->findChild<QLabel*>(objectName() + "Caption");
}

void TVkMemo::placeCaption() {
    findCaption();
    if (!FCaption) return;
    const auto place = dbengine::PlaceMemoCaption(boundsOf(*FCaption), FCaptionPos, boundsOf(*this));
    if (!place) return;
    FCaption->setParent(parentWidget());
    FCaption->setAlignment(toQt(place->alignment));
    FCaption->move(place->left, place->top);
    FCaption->show();
}

}  // namespace dbtool
