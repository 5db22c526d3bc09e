#include <QAction>

#include "common/utilities.h"
#include "platform/ui/application.h"
#include "qrngis/app/main_window.h"
#include "qrngis/query/profile_window.h"
#include "qrngis/query/query_panel.h"
#include "qrngis/query/search_window.h"
#include "qrngis/query/select_fields_window.h"

namespace qrngis {
namespace {

void addFieldSelection(Workspace& workspace, QueryPanel* panel) {
    auto* fields = new TfrmSelectFields(workspace);
    const auto applyChoice = [=] {
        panel->ApplyFieldSelection(std::bind_front(&TfrmSelectFields::IsFieldChecked, fields));
    };
    ui::on(panel, &QueryPanel::selectFieldsClicked, fields, &TfrmSelectFields::presentFields);
    ui::on(panel, &QueryPanel::closeClicked, fields, &TfrmSelectFields::dismiss);
    ui::on(&workspace, &Workspace::legendClicked, fields, &TfrmSelectFields::dismiss);
    ui::on(fields, &TfrmSelectFields::chosen, panel, applyChoice);
    ui::on(panel, &QueryPanel::columnSizeChanged, fields, [=] {
        if (fields->isVisible()) applyChoice();
    });
}

void addProfile(Workspace& workspace) {
    auto* profile = new TfrmProfileSelect(workspace);
    ui::on(&workspace, &Workspace::profileWanted, profile, &QWidget::show);
    ui::on(&workspace, &Workspace::shapePicked, profile, [=](const mappack::Shape& shape) {
        profile->moveRightUp();
        profile->ShowShapeProfile(shape);
    });
}

}  // namespace

void TfrmMain::addQuery() {
    PanelQueryGrid = new QueryPanel(workspace_, mainSettings_, *SplitterQuery);
    whenChosen(commands_.tableGrid, [this] { PanelQueryGrid->toggle(); });
    addFieldSelection(workspace_, PanelQueryGrid);
    ui::on(&workspace_, &Workspace::legendClicked, PanelQueryGrid, &QueryPanel::followLegend);

    auto* search = new TfrmSearch(workspace_);
    whenChosen(commands_.search, [search] { search->present(); });
    whenChosen(commands_.findShape, [this, search] {
        common::PlaceFormBesideMain(*search, *this, "右上");
        search->present();
    });

    addProfile(workspace_);
}

void TfrmMain::closeQueryPanel() { PanelQueryGrid->closePanel(); }

}  // namespace qrngis
