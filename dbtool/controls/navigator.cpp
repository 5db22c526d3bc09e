#include "dbtool/controls/navigator.h"

#include <QToolButton>

#include "dbtool/controls/delete_mark.h"
#include "platform/ui/controls.h"

namespace dbtool {
namespace {

struct ButtonFace {
    TNavigateBtn button;
    const char* name;
    const char* hint;
};

constexpr ButtonFace faces[] = {
    {nbFirst, "First", "First record"},    {nbPrior, "Prior", "Prior record"},
    {nbNext, "Next", "Next record"},       {nbLast, "Last", "Last record"},
    {nbInsert, "Insert", "Insert record"}, {nbDelete, "Delete", "Delete or restore record"},
    {nbPost, "Post", "Post edit"},         {nbCancel, "Cancel", "Cancel edit"},
};

}  // namespace

TVkNavigator::TVkNavigator(dataset::TDataSource& source) : link_(&source) {
    setLayout(ui::row({}));
    layout()->setContentsMargins({});
    layout()->setSpacing(1);
    for (const ButtonFace& face : faces) {
        auto* button = ui::named<QToolButton>(QByteArray("nb") + face.name);
        button->setIcon(QIcon(":/dbtool/controls/resources/" + QString(face.name).toLower() + ".svg"));
        button->setToolTip(face.hint);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(face.button == nbPrior || face.button == nbNext);
        ui::on(button, &QToolButton::clicked, this, [this, &face] { BtnClick(face.button); });
        layout()->addWidget(buttons_[face.button] = button);
    }
    link_.OnActiveChanged = link_.OnEditingChanged = link_.OnDataSetChanged = [this] { enableButtons(); };
    enableButtons();
}

void TVkNavigator::BtnClick(TNavigateBtn button) {
    if (!link_.Active()) return;
    dataset::TDataSet& dataSet = *link_.DataSet();
    switch (button) {
        case nbFirst: dataSet.First(); break;
        case nbPrior: dataSet.Prior(); break;
        case nbNext: dataSet.Next(); break;
        case nbLast: dataSet.Last(); break;
        case nbInsert: dataSet.Insert(); break;
        case nbPost: dataSet.Post(); break;
        case nbCancel: dataSet.Cancel(); break;
        case nbDelete:
            if (!dataSet.CanModify()) return;
            toggleDeleteMark(dataSet, isMarkedDeleted(dataSet) ? ConfirmRestore : ConfirmDelete);
            break;
    }
    emit OnClick(button);
}

void TVkNavigator::enableButtons() {
    const dataset::TDataSet* dataSet = link_.Active() ? link_.DataSet() : nullptr;
    for (const TNavigateBtn button : {nbFirst, nbPrior}) buttons_[button]->setEnabled(dataSet && !dataSet->Bof());
    for (const TNavigateBtn button : {nbNext, nbLast}) buttons_[button]->setEnabled(dataSet && !dataSet->Eof());
    for (const TNavigateBtn button : {nbPost, nbCancel}) buttons_[button]->setEnabled(link_.Editing());
    buttons_[nbInsert]->setEnabled(dataSet && dataSet->CanModify());
    buttons_[nbDelete]->setEnabled(dataSet && dataSet->CanModify() && !dataSet->IsEmpty());
}

}  // namespace dbtool
