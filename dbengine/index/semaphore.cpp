#include "dbengine/index/semaphore.h"

#include <algorithm>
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
constexpr std::size_t markedLength = recordLength + 1;
constexpr std::int64_t lockOffset = 1;
constexpr std::int64_t lockLength = 4;
/// A registered reader holds a shared lock on this byte. The system releases it when the reader dies.
constexpr std::uint64_t readerMark = 8;
/// Readers of other programs hold no mark, and get so long to leave before they are taken for dead.
constexpr std::chrono::seconds unmarkedReaderGrace{1};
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
    const std::string fresh = subject(" Action=") + " [Database Semaphore]";
    const auto openShared = [&] { file_ = os::File::open(fileName_, os::Access::ReadWrite); };
    if (!deleteUnlessHeld()) return failingWith("Cannot open: " + subject(), openShared);

    failingWith("Cannot open/create: " + subject(), [&] { file_ = os::File::create(fileName_); });
    failingWith("Cannot write to: " + fresh, [&] { file_.writeAt(0, std::string(recordLength, '\0')); });
    file_.close();
    failingWith("Cannot open: " + fresh, openShared);
}

void IndexSemaphore::logOut() {
    // An error can end the program in the middle of a change.
    if (std::exchange(lockNesting_, 0) > 0) releaseWriter();
    lockTableByte();
    const ScopeExit unlock(UnlockSemaphoreByte);
    updateCounts([&] {
        if (registeredReader_ && counts_.accesses > 0) --counts_.accesses;
        --counts_.users;
        if (ownFailure_) counts_.change = Abandoned;
    });
    file_.close();
    // The count still includes users that died, so it is the open handles that tell who is last.
    deleteUnlessHeld();
}

bool IndexSemaphore::leftForRebuild(const std::string& fileName) {
    std::array<char, markedLength> record{};
    try {
        return os::File::open(fileName, os::Access::Read).readAt(0, record) == markedLength &&
               record[recordLength] != Done;
    } catch (const os::FileError&) {
        return false;
    }
}

void IndexSemaphore::markForRebuild(const std::string& fileName) {
    const std::array<char, markedLength> record{0, 0, 0, 0, Abandoned};
    failingWith([&] { return "Cannot write to: " + fileName + " LOCKSEMAPHORE"; },
                [&] {
                    os::File file = os::File::create(fileName);
                    file.writeAt(0, std::string_view(record.data(), record.size()));
                });
}

bool IndexSemaphore::deleteUnlessHeld() const {
    // The mark of a change that a writer left unfinished must outlive it until the tags are rebuilt.
    if (leftForRebuild(fileName_)) return false;
    EraseFile(fileName_);
    return !FileExistsDb(fileName_);
}

void IndexSemaphore::beginReading() {
    if (readNesting_ == 0 && lockNesting_ == 0) {
        const ScopeExit unmarkUnlessRegistered([&] {
            if (!registeredReader_) file_.unlock(readerMark, 1);
        });
        updateCounts([&] {
            file_.tryLockShared(readerMark, 1);
            counts_.accesses += counts_.accesses < maxAccesses;
        });
        registeredReader_ = true;
    }
    ++readNesting_;
}

void IndexSemaphore::endReading() {
    if (readNesting_ == 0) throw Failure(errInternal, "Unbalanced IncRead/DecRead for semaphore file: " + subject());
    if (--readNesting_ > 0 || !std::exchange(registeredReader_, false)) return;
    const ScopeExit unmark([&] { file_.unlock(readerMark, 1); });
    if (lockNesting_ == 0) updateCounts([&] { counts_.accesses -= counts_.accesses > 0; });
}

void IndexSemaphore::beginWriting() {
    const auto start = std::chrono::steady_clock::now();
    for (; lockNesting_ == 0; pause(1)) {
        const auto waited = std::chrono::steady_clock::now() - start;
        if (tryToWrite(waited > unmarkedReaderGrace)) break;
        if (waited > indexState.writerWaitLimit) throw Failure(errSemaphore, writerTimeout(fileName_));
    }
    ++lockNesting_;
}

bool IndexSemaphore::tryToWrite(bool markedReadersOnly) {
    bool admitted = false;
    LockSemaphoreBytes();
    const ScopeExit unlockUnlessAdmitted([&] {
        if (!admitted) UnlockSemaphoreBytes();
    });
    readCounts();
    // A relation or a filter can write while its own area is registered as a reader.
    const bool othersCounted = counts_.accesses > registeredReader_;
    if (othersCounted && (!markedReadersOnly || file_.lockedElsewhere(readerMark, 1))) return false;

    // Nobody can see the new number before the release. Writing it now has the others forget their nodes even when
    // this writer dies halfway.
    const bool upToDate = knownChanges_ == counts_.changes;
    counts_.changes = counts_.changes >= lastChangeNumber ? 0 : counts_.changes + 1;
    counts_.accesses = 1;
    counts_.change = UnderWay;
    writeCounts();
    if (upToDate) knownChanges_ = counts_.changes;
    admitted = true;
    return true;
}

void IndexSemaphore::endWriting() {
    if (lockNesting_ == 0) throw Failure(errInternal, "Unbalanced Lock/Unlock for semaphore file: " + subject());
    if (--lockNesting_ == 0) releaseWriter();
}

void IndexSemaphore::releaseWriter() {
    const ScopeExit unlock([&] { UnlockSemaphoreBytes(); });
    counts_.accesses = registeredReader_;
    counts_.change = rebuildDue_ ? Abandoned : Done;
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
    std::array<char, markedLength> record{};
    failingWith([&] { return "Cannot read: " + subject(); },
                [&] {
                    // Other programs write only the first four bytes, which must be there.
                    if (file_.readAt(0, record) < recordLength)
                        file_.readExactlyAt(0, std::span(record).first(recordLength));
                });
    counts_ = {load8(&record[0]), load8(&record[1]), load16(&record[2]),
               static_cast<Progress>(std::min<std::uint8_t>(load8(&record[recordLength]), Abandoned))};
    // A writer holds the bytes that are locked now until its change is done. Its count goes with it.
    if (counts_.change == UnderWay && lockNesting_ == 0) {
        counts_.accesses -= counts_.accesses > 0;
        counts_.change = Abandoned;
    }
    // Another user may have rebuilt the tags since this one last looked.
    rebuildDue_ = counts_.change == Abandoned || ownFailure_;
}

void IndexSemaphore::writeCounts() {
    std::array<char, markedLength> record{static_cast<char>(counts_.users), static_cast<char>(counts_.accesses), 0, 0,
                                          static_cast<char>(counts_.change)};
    store16(&record[2], counts_.changes);
    const std::string_view bytes(record.data(), record.size());
    failingWith([&] { return "Cannot write to: " + subject(); }, [&] { file_.writeAt(0, bytes); });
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
