#include "platform/os/process.h"

#include <elf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <thread>

#include "platform/os/file.h"

namespace os {
namespace fs = std::filesystem;
namespace {

template <class Record>
Record readRecord(const File& file, uint64_t offset) {
    Record record{};
    file.readExactlyAt(offset, {reinterpret_cast<char*>(&record), sizeof record});
    return record;
}

std::string contentOf(const File& file, const Elf64_Shdr& section) {
    std::string content(std::min<uint64_t>(section.sh_size, 1 << 20), '\0');
    file.readExactlyAt(section.sh_offset, content);
    return content;
}

}  // namespace

Path programFile() {
    // Kept, because the link changes when an update replaces the file.
    static const Path file = fs::read_symlink("/proc/self/exe");
    return file;
}

Path programFolder() { return programFile().parent_path(); }

bool startProcess(const Path& program, const std::vector<std::string>& arguments) {
    std::vector<char*> words{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) words.push_back(const_cast<char*>(argument.c_str()));
    words.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    const bool started = posix_spawn(&child, program.c_str(), &actions, &attributes, words.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);

    if (started) std::thread([child] { waitpid(child, nullptr, 0); }).detach();  // or it would linger as a zombie
    return started;
}

namespace {

/// The start of a file of /proc, whose size reads as 0.
std::string procText(const Path& file) {
    std::string text(4096, '\0');
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t size = descriptor < 0 ? -1 : ::read(descriptor, text.data(), text.size());
    if (descriptor >= 0) ::close(descriptor);
    text.resize(size_t(std::max<ssize_t>(size, 0)));
    return text;
}

/// Whether a process may run `program`: it does, or it is another user's whose file can't be seen, that bears the
/// program's name, and that nothing shows to run another file.
bool mayRun(const Path& process, const Path& program) {
    std::error_code error;
    if (fs::equivalent(process / "exe", program, error)) return true;
    struct stat status = {};
    if (stat((process / "exe").c_str(), &status) == 0 || errno != EACCES) return false;
    // The kernel keeps the first 15 bytes of the file's name.
    std::string name = procText(process / "comm");
    if (name.ends_with('\n')) name.pop_back();
    if (name.empty() || name != program.filename().native().substr(0, 15)) return false;
    // A program started by its full path has it as its first argument.
    const std::string first = procText(process / "cmdline").c_str();
    if (Path(first).is_absolute() && fs::exists(first, error) && !fs::equivalent(first, program, error)) return false;
    // A file that some process runs can't be opened for writing.
    const int descriptor = ::open(program.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) return errno != ENOENT;
    ::close(descriptor);
    return false;
}

}  // namespace

std::optional<std::vector<int>> processesRunning(const Path& program) {
    std::error_code error;
    fs::directory_iterator entry("/proc", error);
    if (error) return std::nullopt;
    std::vector<int> ids;
    for (; entry != fs::directory_iterator(); entry.increment(error)) {
        const int id = std::atoi(entry->path().filename().c_str());
        if (id > 0 && mayRun(entry->path(), program)) ids.push_back(id);
    }
    std::ranges::sort(ids);
    return ids;
}

bool runs(int id, const Path& program) {
    std::error_code ignored;
    return id > 0 && fs::equivalent(Path("/proc") / std::to_string(id) / "exe", program, ignored);
}

void killProcess(int id) {
    if (id > 0) kill(id, SIGKILL);
}

std::optional<std::string> readProgramSection(const Path& program, std::string_view section) try {
    const File file = File::open(program);
    const auto header = readRecord<Elf64_Ehdr>(file, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return std::nullopt;

    const auto sectionAt = [&](size_t index) {
        return readRecord<Elf64_Shdr>(file, header.e_shoff + index * sizeof(Elf64_Shdr));
    };
    const std::string names = contentOf(file, sectionAt(header.e_shstrndx));
    for (size_t index = 0; index < header.e_shnum; ++index)
        if (const Elf64_Shdr candidate = sectionAt(index);
            candidate.sh_name < names.size() && section == names.c_str() + candidate.sh_name)
            return contentOf(file, candidate);
    return std::nullopt;
} catch (const FileError&) {
    return std::nullopt;
}

}  // namespace os
