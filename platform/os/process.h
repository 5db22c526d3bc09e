#pragma once

#include "platform/os/path.h"

namespace os {

/// The running program's own file, and the folder that holds it.
Path programFile();
Path programFolder();

/// Starts `program` directly, with no shell, and lets it go its own way. False when it can't be started.
bool startProcess(const Path& program, const std::vector<std::string>& arguments);

/// The processes that run that very file, lowest id first, with those of other users that can't be looked into and bear
/// its name. Nothing when the process list can't be read.
std::optional<std::vector<int>> processesRunning(const Path& program);
/// Whether process `id` is seen to run that very file.
bool runs(int id, const Path& program);

/// Ends a process at once. Failure is silent.
void killProcess(int id);

/// The content of a section of a 64-bit ELF file, which is read and never run. Nothing when the file can't be read, is
/// no such file or has no such section.
std::optional<std::string> readProgramSection(const Path& program, std::string_view section);

}  // namespace os
