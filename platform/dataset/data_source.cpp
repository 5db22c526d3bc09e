#include "platform/dataset/data_source.h"

#include <algorithm>
#include <utility>

namespace dataset {

TDataSource::~TDataSource() {
    for (TDataLink* link : links_) link->source_ = nullptr;
    Detach();
}

void TDataSource::Detach() {
    if (dataSet_) std::erase(std::exchange(dataSet_, nullptr)->sources_, this);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    Detach();
    DataEvent(deUpdateState, nullptr);
    if (!dataSet) return;
    dataSet_ = dataSet;
    dataSet->sources_.push_back(this);
    dataSet->UpdateBufferCount();
    if (dataSet->Active()) DataEvent(deDataSetChange, nullptr);
}

int TDataSource::BufferCount() const {
    int count = 1;
    for (const TDataLink* link : links_) count = std::max(count, link->BufferCount());
    return count;
}

void TDataSource::DataEvent(TDataEvent event, TField* field) {
    // By index, since a handler may add or remove a link.
    for (std::size_t i = 0; i < links_.size(); ++i) links_[i]->DataEvent(event, field);
    if (event == deUpdateRecord && OnUpdateData) OnUpdateData();
    if ((event == deDataSetChange || event == deRecordChange) && OnDataChange) OnDataChange(field);
}

TDataLink::~TDataLink() { Detach(); }

void TDataLink::Detach() {
    if (source_) std::erase(std::exchange(source_, nullptr)->links_, this);
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == source_) return;
    Detach();
    UpdateState();
    if (!source) return;
    source_ = source;
    source->links_.push_back(this);
    if (DataSet()) DataSet()->UpdateBufferCount();
    if (Active()) DataEvent(deDataSetChange, nullptr);
}

bool TDataLink::Edit() {
    if (DataSet() && DataSet()->CanModify()) DataSet()->Edit();
    return Editing();
}

void TDataLink::SetBufferCount(int count) {
    bufferCount_ = std::max(count, 1);
    if (DataSet()) DataSet()->UpdateBufferCount();
}

int TDataLink::RecordCount() const { return DataSet() ? DataSet()->window_.size() : 0; }

int TDataLink::ActiveRecord() const { return DataSet() ? DataSet()->window_.activeIndex() : 0; }

TDataLink::RowScope::RowScope(const TDataLink& link, int row)
    : window_(link.DataSet()->window_), previous_(window_.activeIndex()) {
    if (row >= 0 && row < window_.size()) window_.setActiveIndex(row);
}

void TDataLink::UpdateState() {
    if (std::exchange(active_, Active()) != Active() && OnActiveChanged) OnActiveChanged();
    if (std::exchange(editing_, Editing()) != Editing() && OnEditingChanged) OnEditingChanged();
}

void TDataLink::DataEvent(TDataEvent event, TField* field) {
    UpdateState();
    if (event == deDataSetChange && OnDataSetChanged) OnDataSetChanged();
    if (event == deRecordChange && OnRecordChanged) OnRecordChanged(field);
    if (event == deUpdateRecord && OnUpdateData) OnUpdateData();
}

}  // namespace dataset
