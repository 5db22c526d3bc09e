#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

/// Names are UTF-8.
using Path = std::filesystem::path;

/// `text` with A to Z lowered, for comparing names.
std::string foldCase(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

/// The existing file or folder that `path` names, whatever its slashes and its case. An exact match wins.
std::optional<Path> findFile(const Path& path);

/// `path` as it is spelt on disk, as far as it exists; the rest is kept, with forward slashes.
Path resolve(const Path& path);

/// The file beside `file` with the given extension (".dbt"): the existing one, in any case, or else a new name whose
/// extension takes the case of `file`'s.
Path companion(const Path& file, std::string_view extension);

/// Whether both exist and are one file, by device and inode.
bool sameFile(const Path& a, const Path& b);

/// The files (not folders) of `folder` whose names match `mask` in any case, sorted. "*.*" matches every name.
std::vector<Path> listFiles(const Path& folder, std::string_view mask);

/// `name` made safe as one file name: separators and other special characters become "_", as does a leading dot.
std::string plainFileName(std::string_view name);

/// `length` letters and digits that can't be guessed.
std::string randomName(size_t length = 12);

Path homeFolder();
Path configFolder();
Path temporaryFolder();

}  // namespace os
