#include "platform/os/leftovers.h"

#include <chrono>

namespace os {
namespace fs = std::filesystem;

void removeLeftoverFolders(const Path& parent, std::string_view prefix) {
    static const size_t randomLength = randomName().size();
    const auto yesterday = fs::file_time_type::clock::now() - std::chrono::hours(24);
    std::error_code error;
    for (fs::directory_iterator entry(parent, error), end; entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename();
        if (!name.starts_with(prefix) || name.size() != prefix.size() + randomLength) continue;
        std::error_code ignored;
        if (fs::is_directory(entry->symlink_status(ignored)) && entry->last_write_time(ignored) < yesterday)
            fs::remove_all(entry->path(), ignored);
    }
}

}  // namespace os
