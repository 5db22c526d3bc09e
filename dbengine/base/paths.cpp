#include "dbengine/base/paths.h"

#include "dbengine/base/strings.h"
#include "platform/os/path.h"

namespace dbengine {

PathParts SplitPath(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view file = path.substr(nameStart);
    const std::size_t dot = std::min(file.rfind('.'), file.size());
    return {std::string(path.substr(0, nameStart)), std::string(file.substr(0, dot)), std::string(file.substr(dot))};
}

std::string StripExt(std::string_view path) {
    const PathParts parts = SplitPath(path);
    return parts.directory + parts.name;
}

std::string DefaultExt(std::string_view path, std::string_view extension) {
    return SplitPath(path).extension.empty() ? ForceExt(trimRight(path), extension) : std::string(path);
}

std::string ForceExt(std::string_view path, std::string_view extension) {
    return (StripExt(path) + '.').append(extension);
}

std::string JustFileName(std::string_view path) {
    const PathParts parts = SplitPath(path);
    return parts.name + parts.extension;
}

std::string JustName(std::string_view path) { return SplitPath(path).name; }

std::string FExpand(std::string_view path) {
    std::error_code error;
    const os::Path full = std::filesystem::absolute(os::resolve(path), error);
    if (error) return std::string(path);
    // Dropping ".." by the text alone names another file when a link lies before it.
    const os::Path tidy = full.lexically_normal();
    const bool sameFolder =
        tidy == full || !exists(full.parent_path(), error) || equivalent(tidy.parent_path(), full.parent_path(), error);
    return sameFolder ? tidy : full;
}

std::string companionPath(std::string_view path, std::string_view extension) {
    return os::companion(os::resolve(path), std::string(".").append(extension));
}

std::string fullPath(std::string_view name, std::string_view extension) {
    return FExpand(DefaultExt(trim(name), extension));
}

}  // namespace dbengine
