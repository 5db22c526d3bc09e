#include "platform/os/path.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace os {
namespace fs = std::filesystem;
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

bool isThere(const Path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

std::vector<Path> entriesOf(const Path& folder) {
    std::vector<Path> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end; entry != end; entry.increment(error))
        entries.push_back(folder / entry->path().filename());
    std::ranges::sort(entries);
    return entries;
}

Path childInAnyCase(const Path& folder, const Path& name) {
    if (isThere(folder / name)) return folder / name;
    for (const Path& entry : entriesOf(folder))
        if (equalsIgnoringCase(entry.filename().native(), name.native())) return entry;
    return folder / name;
}

Path folderFromEnvironment(const char* variable, const Path& fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? Path(value) : fallback;
}

}  // namespace

std::string foldCase(std::string_view text) {
    std::string folded(text);
    std::ranges::transform(folded, folded.begin(), lower);
    return folded;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, {}, lower, lower); }

Path resolve(const Path& path) {
    if (isThere(path)) return path;
    std::string text = path.native();
    std::ranges::replace(text, '\\', '/');
    Path resolved;
    for (const Path& name : Path(text)) resolved = childInAnyCase(resolved, name);
    return resolved;
}

std::optional<Path> findFile(const Path& path) {
    Path resolved = resolve(path);
    if (!isThere(resolved)) return std::nullopt;
    return resolved;
}

Path companion(const Path& file, std::string_view extension) {
    const std::string own = file.extension();
    std::string wanted = foldCase(extension);
    if (own != foldCase(own) && std::ranges::none_of(own, [](char c) { return c >= 'a' && c <= 'z'; }))
        for (char& c : wanted) c = c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c;
    return resolve(Path(file).replace_extension(wanted));
}

bool sameFile(const Path& a, const Path& b) {
    std::error_code error;
    return fs::equivalent(resolve(a), resolve(b), error);
}

std::vector<Path> listFiles(const Path& folder, std::string_view mask) {
    std::string pattern;
    for (const char c : mask == "*.*" ? "*" : mask) pattern += c == '[' ? "[[]" : std::string(1, c);
    std::vector<Path> files = entriesOf(resolve(folder));
    std::erase_if(files, [&](const Path& file) {
        std::error_code error;
        return fnmatch(pattern.c_str(), file.filename().c_str(), FNM_CASEFOLD) != 0 || fs::is_directory(file, error);
    });
    return files;
}

std::string plainFileName(std::string_view name) {
    std::string plain(name.empty() ? "_" : name);
    for (char& c : plain)
        if (static_cast<unsigned char>(c) < ' ' || std::string_view("/\\:*?\"<>|").find(c) != name.npos) c = '_';
    if (plain.front() == '.') plain.front() = '_';
    return plain;
}

std::string randomName(size_t length) {
    constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name(length, ' ');
    for (char& c : name) c = alphabet[random() % alphabet.size()];
    return name;
}

Path homeFolder() { return folderFromEnvironment("HOME", "/"); }
Path configFolder() { return folderFromEnvironment("XDG_CONFIG_HOME", homeFolder() / ".config"); }
Path temporaryFolder() { return folderFromEnvironment("TMPDIR", "/tmp"); }

}  // namespace os
