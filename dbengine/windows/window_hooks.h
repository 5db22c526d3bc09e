#pragma once

namespace dbengine {

/// Has the engine show its messages and its progress in windows, and keep them painted while it waits.
/// Call it once the application object exists.
void installWindowHooks();

}  // namespace dbengine
