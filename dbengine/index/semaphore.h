#pragma once

#include <cstdint>
#include <string>

#include "platform/os/file.h"

namespace dbengine {

enum class SemaphoreAction { LogIn, LogOut, IncRead, DecRead, Lock, Unlock };

/// The semaphore file of the table in the file `tablePath`.
std::string SemaphoreFileName(const std::string& tablePath);

/// One user's part in the file through which the users of a shared index count their readers, admit one writer at a
/// time and announce changes. The table must be the selected one at every call. Failures are thrown as `Failure`, and
/// leave nothing locked or registered that wasn't before. A user that dies, at whatever moment, holds up the others
/// for about a second.
class IndexSemaphore {
public:
    explicit IndexSemaphore(std::string fileName) : fileName_(std::move(fileName)) {}

    /// A file that nobody holds open was left by a program that died, and is deleted.
    bool anyoneLoggedIn() const;

    /// Logging in comes first and logging out last. The other actions nest in pairs.
    void perform(SemaphoreAction action);

    /// Whether another user had written by the time of the last action, and since the last call.
    bool takeChange();

    /// A writer died in the middle of a change, so the tags may no longer match the table. It stays so, for every
    /// user, until one of them reports the tags rebuilt as the writer.
    bool rebuildDue() const { return rebuildDue_; }
    void rebuilt() { rebuildDue_ = ownFailure_ = false; }
    /// This user's change failed halfway. Releasing the index, or logging out, tells the others to rebuild it.
    void abandon() { rebuildDue_ = ownFailure_ = true; }
    bool isWriter() const { return lockNesting_ > 0; }
    /// Whether the file of a table that nobody else uses says that its tags need rebuilding.
    static bool leftForRebuild(const std::string& fileName);
    /// Writes the file as it is left for a rebuild, for an exclusive table that is about to change. Throws `Failure`.
    static void markForRebuild(const std::string& fileName);

private:
    /// Other programs read and write only the first four bytes. A fifth follows a change of the index.
    enum Progress : std::uint8_t { Done, UnderWay, Abandoned };
    struct Counts {
        std::uint8_t users = 0;
        /// The registered readers, or 1 for a writer.
        std::uint8_t accesses = 0;
        std::uint16_t changes = 0;
        Progress change = Done;
    };

    void logIn();
    void logOut();
    bool deleteUnlessHeld() const;
    void openFile();
    void beginReading();
    void endReading();
    void beginWriting();
    /// False, with nothing locked, while others read.
    bool tryToWrite(bool markedReadersOnly);
    void endWriting();
    void releaseWriter();

    template <class Change>
    void updateCounts(Change change);
    void readCounts();
    void writeCounts();

    void lockTableByte() const;
    void LockSemaphoreBytes();
    void UnlockSemaphoreBytes();
    /// The file and the running action, as messages name them.
    std::string subject(const char* separator = " ") const;

    std::string fileName_;
    os::File file_;
    SemaphoreAction action_ = SemaphoreAction::LogIn;
    Counts counts_;
    std::uint16_t knownChanges_ = 0;
    bool registeredReader_ = false;
    int readNesting_ = 0;
    /// Above 0 this user is the writer, and holds the lock on the file's bytes.
    int lockNesting_ = 0;
    bool rebuildDue_ = false;
    bool ownFailure_ = false;
};

}  // namespace dbengine
