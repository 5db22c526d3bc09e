#pragma once

#include "mappack/model/layer_vector.h"

namespace mappack {

/// A cursor over the records of a layer, which must outlive it. It starts on the first record.
class TGIS_DataSet {
public:
    explicit TGIS_DataSet(TGIS_LayerVector& layer, const Search& search = {})
        : layer_(layer), uids_(layer.find(search)) {}

    std::size_t recordCount() const { return uids_.size(); }
    /// From 1.
    std::size_t recordNumber() const { return position_ + 1; }
    bool eof() const { return position_ >= uids_.size(); }
    void next() { ++position_; }

    const TGIS_LayerVector& layer() const { return layer_; }
    Uid uid() const { return uids_.at(position_); }
    Value value(int field) const { return layer_.value(uid(), field); }
    void setValue(int field, const Value& value) { layer_.setValue(uid(), field, value); }

private:
    TGIS_LayerVector& layer_;
    std::vector<Uid> uids_;
    std::size_t position_ = 0;
};

}  // namespace mappack
