#pragma once

#include "platform/ui/form.h"
#include "qrngis/geoselect/geoselect_tool.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;

namespace ui {
class RadioGroup;
}

namespace qrngis {

/// GeoSelect for a list of sites. The results take the place of the list.
class TfrmGEOAPI : public ui::Form {
    Q_OBJECT

public:
    TfrmGEOAPI(Workspace& workspace, GeoSelectTool& tool);

protected:
    void FormShow() override;

private:
    void FillSiteFieldList(const mappack::TGIS_LayerVector& layer);
    void tickAll(Qt::CheckState state);
    QStringList tickedNames() const;
    QStringList memoLines() const;
    void RunSiteAnalysis(QChar delimiter, bool withHeader);
    void refuseLine(int line);

    void bbtnStartClick();
    void bbtnckonallClick() { tickAll(Qt::Checked); }
    void bbtnckoffallClick() { tickAll(Qt::Unchecked); }
    void bbtnClearListClick();
    void bbtnClearDrawCircleClick() { tool_.ClearGeoSelect(); }
    void bbtnExportCSVClick();

    Workspace& workspace_;
    GeoSelectTool& tool_;
    /// The output of the last run until the memo is edited: it has the carriage returns that the memo can't hold.
    std::optional<QStringList> results_;

    QPlainTextEdit* Memo1;
    QListWidget* cklistFields;
    QCheckBox* ckOutputFieldname;
    ui::RadioGroup* radiogrpDelimiter;
    ui::StatusBar* StatusBar1;
};

}  // namespace qrngis
