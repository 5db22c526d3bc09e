#pragma once

#include <functional>
#include <vector>

#include "platform/dataset/data_set.h"

// A control holds a data link, the link names a data source, and the source names a dataset. None owns another, and
// they may be destroyed in any order; destruction sends no event.

namespace dataset {

class TDataLink;

class TDataSource {
public:
    explicit TDataSource(TDataSet* dataSet = nullptr) { SetDataSet(dataSet); }
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    TDataSetState State() const { return dataSet_ ? dataSet_->State() : dsInactive; }

    /// The open dataset shows another record, or `field` (null: any) of the active one has changed.
    std::function<void(TField* field)> OnDataChange;
    /// A pending edit is about to be posted.
    std::function<void()> OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;

    void DataEvent(TDataEvent event, TField* field);
    int BufferCount() const;
    void Detach();

    TDataSet* dataSet_ = nullptr;
    std::vector<TDataLink*> links_;
};

/// A control's view of a dataset: its events, and the rows of its window.
///
/// A grid asks for as many buffers as it has rows on screen, shows rows 0 to `RecordCount` - 1, reads each inside a
/// `RowScope`, and scrolls with `MoveBy`. Only those records are ever read, however large the table.
class TDataLink {
public:
    explicit TDataLink(TDataSource* source = nullptr) { SetDataSource(source); }
    ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    void SetDataSource(TDataSource* source);
    /// Null without a source or a dataset.
    TDataSet* DataSet() const { return source_ ? source_->DataSet() : nullptr; }

    bool Active() const { return DataSet() && DataSet()->Active(); }
    bool Editing() const { return DataSet() && DataSet()->Editing(); }
    /// Begins an edit when the dataset allows it. True when one is pending afterwards.
    bool Edit();

    /// The window is as large as the largest count among the dataset's links. Changing it sends no event.
    int BufferCount() const { return bufferCount_; }
    void SetBufferCount(int count);
    /// The rows that the window holds now, a new record included, and the row of the active record.
    int RecordCount() const;
    int ActiveRecord() const;
    /// Moves the dataset; the window scrolls once the active record reaches its edge.
    int MoveBy(int distance) { return Active() ? DataSet()->MoveBy(distance) : 0; }

    /// Has the fields, `RecNo` and the like show another row for its lifetime. Only read inside it.
    class RowScope {
    public:
        /// `row` is below `RecordCount`.
        RowScope(const TDataLink& link, int row);
        ~RowScope() { window_.setActiveIndex(previous_); }
        RowScope(const RowScope&) = delete;
        RowScope& operator=(const RowScope&) = delete;

    private:
        RecordWindow& window_;
        int previous_;
    };

    /// The dataset was opened or closed; the fields known before are gone. Sent even while controls are disabled.
    std::function<void()> OnActiveChanged;
    /// An edit began or ended.
    std::function<void()> OnEditingChanged;
    /// Another record is active, or the window holds other records.
    std::function<void()> OnDataSetChanged;
    /// `field` (null: any) of the active record has changed.
    std::function<void(TField* field)> OnRecordChanged;
    /// The edit is about to end: put what the user typed into the fields. Throwing keeps it pending.
    std::function<void()> OnUpdateData;

private:
    friend class TDataSource;

    void DataEvent(TDataEvent event, TField* field);
    void UpdateState();
    void Detach();

    TDataSource* source_ = nullptr;
    int bufferCount_ = 1;
    /// What the control was last told.
    bool active_ = false;
    bool editing_ = false;
};

}  // namespace dataset
