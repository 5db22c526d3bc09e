#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

#include "dbengine/dataset/memo_caption.h"
#include "platform/dataset/data_source.h"

namespace dbtool {

/// Shows and edits one field of the active record. The field is written only when the user has typed.
class TVkMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TVkMemo(dataset::TDataSource& source);

    /// Empty for none.
    void SetDataField(std::string name);

    /// The text of a label beside the memo, which belongs to the memo's window and is named after the memo. An empty
    /// text removes it.
    QString Caption() const { return FCaption ? FCaption->text() : QString(); }
    void SetCaption(const QString& text);
    dbengine::TVkCaptionPosType CaptionPos() const { return FCaptionPos; }
    void SetCaptionPos(dbengine::TVkCaptionPosType position);

protected:
    bool event(QEvent* event) override;

private:
    dataset::TField* field() const;
    void load();
    /// The field's text; empty, after a message, for a memo that can't be read.
    QString readField();
    void beginEdit();
    void store();
    void findCaption();
    void placeCaption();

    dataset::TDataLink link_;
    std::string dataField_;
    /// The text is being exchanged with the field, so neither side's change is news to the other.
    bool exchanging_ = false;
    bool typed_ = false;
    /// The memo shown can't be read, so nothing typed may replace it.
    bool damaged_ = false;
    QPointer<QLabel> FCaption;
    dbengine::TVkCaptionPosType FCaptionPos = dbengine::cpDetached;
};

}  // namespace dbtool
