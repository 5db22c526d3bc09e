#pragma once

#include <memory>

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace dbtool {

class TableMerge;

/// Builds a table from the records of one and the matching records of another. Create opens the two, once; Merge writes
/// the output and closes the window.
class Tmerge23fullf : public ui::Form {
    Q_OBJECT

public:
    explicit Tmerge23fullf(QWidget* owner);
    ~Tmerge23fullf() override;

private:
    QLayout* buildFileRows();
    QLayout* buildLists();
    QLayout* buildSourceList(QListWidget* list, const char* title, const QString& mark,
                             std::array<const char*, 3> buttons);
    void FormClose() override;

    void Button1Click();
    void Button3Click();
    /// Asks before an existing output is deleted. False when it stays.
    bool clearOutput();
    void openSources();
    void runMerge();
    void showProgress(std::int32_t done, std::int32_t total);

    /// There from a successful Create until the merge is done.
    std::unique_ptr<TableMerge> merge_;

    QLineEdit* dbf11;
    QLineEdit* dbf21;
    QLineEdit* dbfname1;
    QListWidget* ListBox1;
    QListWidget* ListBox2;
    QListWidget* ListBox3;
    QLineEdit* merge1fld1;
    QLineEdit* mergesffld1;
    QLineEdit* Edit1;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QProgressBar* ProgressBar1;
    QPushButton* Button11;
};

}  // namespace dbtool
