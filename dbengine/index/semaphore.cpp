#include "dbengine/index/semaphore.h"

#include <array>
#include <chrono>
#include <utility>

#include "dbengine/area/locks.h"
#include "dbengine/base/bytes.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/files.h"
#include "dbengine/base/host.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/scope_exit.h"
#include "dbengine/index/index_state.h"

namespace dbengine {
namespace {

constexpr std::size_t recordLength = 4;
constexpr std::int64_t lockOffset = 1;
constexpr std::int64_t lockLength = 4;
constexpr int retryMilliseconds = 10;
constexpr std::uint8_t maxAccesses = 127;
constexpr std::uint16_t lastChangeNumber = 0xFFFE;

/// Waiting keeps windows alive, and they may select another area.
void pause(int milliseconds) {
    const AreaScope scope;
    WaitMs(milliseconds);
}

template <class Attempt>
bool persistently(Attempt attempt) {
    for (int left = indexState.lockAttempts; !attempt(); pause(retryMilliseconds))
        if (--left <= 0) return false;
    return true;
}

/// Like `failingWith`, but it builds its text only for a failure.
template <class Subject, class Call>
void orFail(const char* problem, Subject subject, Call call) {
    try {
        call();
    } catch (const os::FileError& error) {
        throw Failure(error.code(), problem + subject());
    }
}

std::string writerTimeout(const std::string& fileName) {
    return std::to_string(indexState.writerWaitLimit.count()) + " second timeout, cannot read: " + fileName +
           "\r\nPossible cause: Other user's program has terminated abnormally."
           "\r\nCure: Log all users of this application off the network,\r\nthen delete " +
           fileName;
}

}  // namespace

std::string SemaphoreFileName(const std::string& tablePath) { return ForceExt(tablePath, "@S@"); }

bool IndexSemaphore::anyoneLoggedIn() const {
    if (!persistently(LockSemaphoreByte)) return true;
    const ScopeExit unlock(UnlockSemaphoreByte);
    return !deleteUnlessHeld();
}

void IndexSemaphore::perform(SemaphoreAction action) {
    action_ = action;
    switch (action) {
        case SemaphoreAction::LogIn: return logIn();
        case SemaphoreAction::LogOut: return logOut();
        case SemaphoreAction::IncRead: return beginReading();
        case SemaphoreAction::DecRead: return endReading();
        case SemaphoreAction::Lock: return beginWriting();
        case SemaphoreAction::Unlock: return endWriting();
    }
}

bool IndexSemaphore::takeChange() { return std::exchange(knownChanges_, counts_.changes) != counts_.changes; }

void IndexSemaphore::logIn() {
    lockTableByte();
    const ScopeExit unlock(UnlockSemaphoreByte);
    openFile();
    updateCounts([&] { ++counts_.users; });
    knownChanges_ = counts_.changes;
}

void IndexSemaphore::openFile() {
    const auto fresh = [&] { return subject(" Action=") + " [Database Semaphore]"; };
    const auto plain = [&] { return subject(); };
    const auto openShared = [&] { file_ = os::File::open(fileName_, os::Access::ReadWrite); };
    if (!deleteUnlessHeld()) return orFail("Cannot open: ", plain, openShared);

    orFail("Cannot open/create: ", plain, [&] { file_ = os::File::create(fileName_); });
    orFail("Cannot write to: ", fresh, [&] { file_.writeAt(0, std::string(recordLength, '\0')); });
    file_.close();
    orFail("Cannot open: ", fresh, openShared);
}

void IndexSemaphore::logOut() {
    // An error can end the program in the middle of a change.
    if (std::exchange(lockNesting_, 0) > 0) releaseWriter();
    lockTableByte();
    const ScopeExit unlock(UnlockSemaphoreByte);
    updateCounts([&] {
        if (registeredReader_ && counts_.accesses > 0) --counts_.accesses;
        --counts_.users;
    });
    file_.close();
    // The count still includes users that died, so it is the open handles that tell who is last.
    deleteUnlessHeld();
}

bool IndexSemaphore::deleteUnlessHeld() const {
    EraseFile(fileName_);
    return !FileExistsDb(fileName_);
}

void IndexSemaphore::beginReading() {
    if (readNesting_ == 0 && lockNesting_ == 0) {
        updateCounts([&] { counts_.accesses += counts_.accesses < maxAccesses; });
        registeredReader_ = true;
    }
    ++readNesting_;
}

void IndexSemaphore::endReading() {
    if (readNesting_ == 0) throw Failure(errInternal, "Unbalanced IncRead/DecRead for semaphore file: " + subject());
    if (--readNesting_ > 0 || !std::exchange(registeredReader_, false) || lockNesting_ > 0) return;
    updateCounts([&] { counts_.accesses -= counts_.accesses > 0; });
}

void IndexSemaphore::beginWriting() {
    const auto deadline = std::chrono::steady_clock::now() + indexState.writerWaitLimit;
    while (lockNesting_ == 0) {
        LockSemaphoreBytes();
        const ScopeExit unlockUnlessAdmitted([&] {
            if (lockNesting_ == 0) UnlockSemaphoreBytes();
        });
        readCounts();
        // A relation or a filter can write while its own area is registered as a reader.
        if (counts_.accesses <= registeredReader_) {
            counts_.accesses = 1;
            writeCounts();
            lockNesting_ = 1;
            return;
        }
        UnlockSemaphoreBytes();
        if (std::chrono::steady_clock::now() > deadline) throw Failure(errSemaphore, writerTimeout(fileName_));
        pause(1);
    }
    ++lockNesting_;
}

void IndexSemaphore::endWriting() {
    if (lockNesting_ == 0) throw Failure(errInternal, "Unbalanced Lock/Unlock for semaphore file: " + subject());
    if (--lockNesting_ == 0) releaseWriter();
}

void IndexSemaphore::releaseWriter() {
    const ScopeExit unlock([&] { UnlockSemaphoreBytes(); });
    const bool upToDate = knownChanges_ == counts_.changes;
    counts_.changes = counts_.changes >= lastChangeNumber ? 0 : counts_.changes + 1;
    counts_.accesses = registeredReader_;
    if (upToDate) knownChanges_ = counts_.changes;
    writeCounts();
}

template <class Change>
void IndexSemaphore::updateCounts(Change change) {
    LockSemaphoreBytes();
    const ScopeExit unlock([&] { UnlockSemaphoreBytes(); });
    readCounts();
    change();
    writeCounts();
}

void IndexSemaphore::readCounts() {
    std::array<char, recordLength> record{};
    orFail(
        "Cannot read: ", [&] { return subject(); }, [&] { file_.readExactlyAt(0, record); });
    counts_ = {load8(&record[0]), load8(&record[1]), load16(&record[2])};
}

void IndexSemaphore::writeCounts() {
    std::array<char, recordLength> record{static_cast<char>(counts_.users), static_cast<char>(counts_.accesses)};
    store16(&record[2], counts_.changes);
    orFail(
        "Cannot write to: ", [&] { return subject(); },
        [&] {
            file_.writeAt(0, {record.data(), record.size()});
        });
}

void IndexSemaphore::lockTableByte() const {
    if (!persistently(LockSemaphoreByte))
        throw Failure(errSemaphore, "Cannot lock database for: " + subject(" Action=") + " [Database Semaphore]");
}

void IndexSemaphore::LockSemaphoreBytes() {
    int result = 0;
    if (persistently([&] { return (result = LockBytes(false, file_, lockOffset, lockLength)) == 0; })) return;
    throw Failure(errSemaphore, "10 second timeout: Cannot lock index semaphore file: " + subject() +
                                    "\r\nPossible cause: Network lock limit exceeded\r\n Lock result code: " +
                                    std::to_string(result));
}

void IndexSemaphore::UnlockSemaphoreBytes() { file_.unlock(lockOffset, lockLength); }

std::string IndexSemaphore::subject(const char* separator) const {
    constexpr const char* names[] = {"LOGIN", "LOGOUT", "INCREAD", "DECREAD", "LOCKSEMAPHORE", "UNLOCKSEMAPHORE"};
    return fileName_ + separator + names[static_cast<int>(action_)];
}

}  // namespace dbengine
