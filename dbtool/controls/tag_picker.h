#pragma once

#include "platform/ui/form.h"

class QListWidget;

namespace dbtool {

/// Chooses the tag of a production index that orders a table, or gives the index up.
class TSelectTagDlg : public ui::Form {
    Q_OBJECT

public:
    /// The result beside `Accepted`, for Select, and `Rejected`.
    static constexpr int DiscardMdx = 3;

    explicit TSelectTagDlg(QWidget* owner);

    /// Lists the tags of the lines of `IndexInfo`.
    void setTags(const std::vector<std::string>& indexInfo);
    /// Empty when none is selected.
    std::string selectedTag() const;

private:
    void SelectBtnClick();
    void DiscardMdxBtnClick();

    QListWidget* ListBox1;
};

}  // namespace dbtool
