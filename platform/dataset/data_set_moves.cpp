#include <algorithm>

#include "platform/dataset/data_set.h"
#include "platform/dataset/data_source.h"

// Moving the active record, and keeping the window filled around it.

namespace dataset {

/// Tells the data links afterwards, also of what a failure left behind.
template <class Work>
void TDataSet::ChangeWindow(Work work) {
    try {
        work();
    } catch (...) {
        DataEvent(deDataSetChange);
        throw;
    }
    DataEvent(deDataSetChange);
}

void TDataSet::First() {
    CheckBrowseMode();
    DoBeforeScroll();
    InternalFirst();
    ShowEnd(gmNext);
}

void TDataSet::Last() {
    CheckBrowseMode();
    DoBeforeScroll();
    InternalLast();
    ShowEnd(gmPrior);
}

void TDataSet::ShowEnd(TGetMode inward) {
    ChangeWindow([&] {
        ClearWindow();
        while (!window_.full() && (inward == gmNext ? ReadNext() : ReadPrior())) {
            (inward == gmNext ? eof_ : bof_) = false;
        }
    });
    DoAfterScroll();
}

int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    DoBeforeScroll();
    if (distance == 0 || (distance > 0 ? eof_ : bof_)) return 0;
    bof_ = eof_ = false;
    int moved = 0;
    ChangeWindow([&] { moved = distance > 0 ? MoveForward(distance) : MoveBackward(distance); });
    DoAfterScroll();
    return moved;
}

int TDataSet::MoveForward(int distance) {
    for (int moved = 0; moved < distance; ++moved) {
        if (window_.activeIndex() + 1 == window_.size() && !ReadNext()) {
            eof_ = true;
            return moved;
        }
        window_.setActiveIndex(std::min(window_.activeIndex() + 1, window_.size() - 1));
    }
    return distance;
}

int TDataSet::MoveBackward(int distance) {
    for (int moved = 0; moved > distance; --moved) {
        if (window_.activeIndex() == 0 && !ReadPrior()) {
            bof_ = true;
            return moved;
        }
        window_.setActiveIndex(std::max(window_.activeIndex() - 1, 0));
    }
    return distance;
}

TBookmark TDataSet::GetBookmark() const {
    return IsEmpty() || ActiveBuffer().flag != bfCurrent ? std::nullopt : ActiveBuffer().bookmark;
}

void TDataSet::GotoBookmark(TBookmark bookmark) {
    if (!bookmark) return;
    CheckBrowseMode();
    DoBeforeScroll();
    InternalGotoBookmark(*bookmark);
    Resync({.exact = true, .center = true});
    DoAfterScroll();
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    IsEmpty() ? InternalFirst() : UpdateCursorPos();
    InternalRefresh();
    Resync();
}

void TDataSet::Resync(TResyncMode mode) {
    const auto reads = [this](TGetMode where) { return GetRecord(window_.spare(), where, true) == grOK; };
    ChangeWindow([&] {
        if (reads(gmCurrent) || (!mode.exact && (reads(gmNext) || reads(gmPrior)))) {
            ShowSpare(mode.center ? (window_.capacity() - 1) / 2 : window_.activeIndex());
        } else if (mode.exact) {
            throw EDatabaseError("Record not found");
        } else {
            ClearWindow();
        }
    });
}

/// Makes the record in the spare buffer the active one, as near to `row` as the records before it allow.
void TDataSet::ShowSpare(int row) {
    window_.clear();
    window_.pushBack();
    bof_ = eof_ = false;
    while (window_.activeIndex() < row && ReadPrior()) continue;
    FillWindow();
}

void TDataSet::FillWindow() {
    while (!window_.full() && ReadNext()) continue;
    while (!IsEmpty() && !window_.full() && ReadPrior()) continue;
}

void TDataSet::ClearWindow() {
    window_.clear();
    bof_ = eof_ = true;
}

// With an empty window these two go on from wherever the cursor is.
bool TDataSet::ReadNext() {
    InternalSetToRecord(window_.size() - 1);
    if (GetRecord(window_.spare(), gmNext, true) != grOK) return false;
    window_.pushBack();
    return true;
}

bool TDataSet::ReadPrior() {
    InternalSetToRecord(0);
    if (GetRecord(window_.spare(), gmPrior, true) != grOK) return false;
    window_.pushFront();
    return true;
}

void TDataSet::InternalSetToRecord(int index) {
    if (IsEmpty()) return;
    const TRecordBuffer& buffer = window_.at(index);
    buffer.flag == bfEOF ? InternalLast() : InternalGotoBookmark(*buffer.bookmark);
}

void TDataSet::UpdateBufferCount() {
    int count = 1;
    for (const TDataSource* source : sources_) count = std::max(count, source->BufferCount());
    if (count == window_.capacity()) return;
    window_.setCapacity(count);
    // A new record has no neighbours to read; the window fills when its edit ends.
    if (!IsEmpty() && state_ != dsInsert) FillWindow();
}

void TDataSet::DoBeforeScroll() {
    if (BeforeScroll) BeforeScroll();
}

void TDataSet::DoAfterScroll() {
    if (AfterScroll) AfterScroll();
}

}  // namespace dataset
