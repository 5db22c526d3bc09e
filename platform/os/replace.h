#pragma once

#include "platform/os/file.h"

namespace os {

/// The file that a write to `path` would change.
Path throughLinks(const Path& path);

/// Gives `staged` what a replacement of `target` keeps: its mode and group, and its owner where this user may give it.
/// A new file may be read and written by all who may write its folder, unless the folder is sticky.
void matchPermissions(const Path& staged, const Path& target);

/// Who may read a replaced file: those who could before, or the user alone.
enum class Readers { Unchanged, OwnerOnly };

/// Replaces or creates one file: `write` fills a new file at the path it is given, which is then synced and renamed
/// over `target`. Whatever fails, `target` is the old file or the new one, whole. A write-protected file is refused.
void replaceFileWith(const Path& target, const std::function<void(const Path& staged)>& write,
                     Readers readers = Readers::Unchanged);
void replaceFile(const Path& target, std::string_view bytes, Readers readers = Readers::Unchanged);

/// Replaces files that belong together (a shapefile; a table with its memo and index), all or none.
///
///     FileSetReplacement replacement(table);
///     write(replacement.folder() / table.filename());   // and its companions
///     replacement.commit();
///
/// Without a commit that returns, the old files stay. Whoever opens such a set calls recoverFileSet first.
class FileSetReplacement {
public:
    /// `anchor` is the file by which the set is opened. All members lie in its folder.
    explicit FileSetReplacement(const Path& anchor);

    /// Whether a file lies in the folder of the set.
    bool canHold(const Path& member) const;

    /// A private folder beside the set. Each file in it replaces the member of the same name, in any case.
    const Path& folder() const { return staging_.path(); }
    /// Where to write the new content of `member`.
    Path stage(const Path& member) const { return staging_ / member.filename(); }
    /// Has the commit delete `member`, if it exists and no staged file replaces it.
    void drop(const Path& member) { dropped_.push_back(member.filename()); }

    void commit();

private:
    Path anchor_;
    TemporaryFolder staging_;
    std::vector<Path> dropped_;
};

/// Undoes a commit on the set of `anchor` that was interrupted, and waits for one that is running.
void recoverFileSet(const Path& anchor);

}  // namespace os
