#pragma once

#include "platform/ui/form.h"
#include "qrngis/workspace/workspace.h"

class QPlainTextEdit;

namespace qrngis {

/// Replaces the groups of the legend by those of a text.
class TfrmCreateGroup : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmCreateGroup(Workspace& workspace);

private:
    void FormShow() override;
    void bbtnStartClick();

    mappack::MapDocument& map_;
    QPlainTextEdit* Memo1;
};

}  // namespace qrngis
