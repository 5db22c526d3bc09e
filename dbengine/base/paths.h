#pragma once

#include <string>
#include <string_view>

// File names as texts (UTF-8). Either slash separates folders. Extensions are given without their dot.

namespace dbengine {

struct PathParts {
    /// Empty, or ending with its separator.
    std::string directory;
    std::string name;
    /// Empty, or beginning with its dot.
    std::string extension;
};

PathParts SplitPath(std::string_view path);
std::string StripExt(std::string_view path);
/// `path` itself when it has an extension, else with `extension` added.
std::string DefaultExt(std::string_view path, std::string_view extension);
std::string ForceExt(std::string_view path, std::string_view extension);
/// Name and extension; the name alone.
std::string JustFileName(std::string_view path);
std::string JustName(std::string_view path);

/// The full path, from the current folder, spelled as it is on disk as far as it exists.
std::string FExpand(std::string_view path);

/// The file beside `path` with another extension: an existing one in any case, else one whose extension takes the case
/// of that of `path`.
std::string companionPath(std::string_view path, std::string_view extension);

/// `FExpand` of a name as the user typed it: trimmed, with `extension` when it has none.
std::string fullPath(std::string_view name, std::string_view extension);

}  // namespace dbengine
