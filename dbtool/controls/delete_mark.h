#pragma once

#include "platform/dataset/data_set.h"

namespace dbtool {

/// Whether the dataset is one of the engine's, and its active record is marked deleted.
bool isMarkedDeleted(const dataset::TDataSet& dataSet);

/// Deletes the active record, or restores a marked one. With `confirm` it asks first.
void toggleDeleteMark(dataset::TDataSet& dataSet, bool confirm);

}  // namespace dbtool
