#pragma once

#include "platform/ui/form.h"

class QListWidget;

namespace dbtool {

class ReorderList;

/// Chooses which fields are displayed, and in which order.
class TDualListDlg : public ui::Form {
    Q_OBJECT

public:
    explicit TDualListDlg(QWidget* owner);

    void setFields(const QStringList& displayed, const QStringList& hidden);
    QStringList displayedFields() const;
    void moveDisplayedField(int from, int to);

private:
    void FormShow() override { SetButtons(); }
    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();
    void SrcListDragDrop(int from, int to);

    void MoveSelected(QListWidget& list, QListWidget& target);
    void moveAll(QListWidget& list, QListWidget& target);
    void SetItem(QListWidget& list, int index);
    void SetButtons();

    ReorderList* SrcList;
    QListWidget* DstList;
    QPushButton* IncludeBtn;
    QPushButton* IncAllBtn;
    QPushButton* ExcludeBtn;
    QPushButton* ExAllBtn;
};

}  // namespace dbtool
