#pragma once

#include <string_view>

#include "dbengine/area/area.h"

// The filter hides records; the WHILE condition ends a scan at the first record that fails it. Each is an expression
// or a callback, and setting one kind clears the other. An empty text or callback clears it. The cursor stays.

namespace dbengine {

void Set_Filter_To(std::string_view expression);
void Set_Filter_ToCB(TVkConditionMaker condition);
void Set_While_To(std::string_view expression);
void Set_While_ToCB(TVkConditionMaker condition);

bool IsFilterOn();
bool IsWhileOn();

/// The condition's value on the current record; true when none is set.
bool FilterTrue();
bool WhileTrue();
/// The current record is neither hidden as deleted nor filtered out.
bool RecordVisible();

}  // namespace dbengine
