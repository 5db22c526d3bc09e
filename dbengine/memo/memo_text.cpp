#include "dbengine/memo/memo_text.h"

#include "dbengine/memo/access.h"
#include "dbengine/memo/free_list.h"

namespace dbengine {
namespace {

constexpr std::size_t longestLine = 254;
constexpr std::string_view hardEnd = "\r\n";
/// Without the line feed, 8Dh is a letter in the OEM code page and a part of many in UTF-8.
constexpr std::string_view softEnd = "\x8D\n";

/// Adds `text`, in as many pieces as its length needs. A piece ends after its last blank, if it has one.
void addLine(MemoLines& lines, std::string_view text, LineEnd end) {
    while (text.size() > longestLine) {
        const std::size_t blank = text.rfind(' ', longestLine - 1);
        const std::size_t length = blank == std::string_view::npos ? longestLine : blank + 1;
        lines.push_back({std::string(text.substr(0, length)), LineEnd::None});
        text.remove_prefix(length);
    }
    lines.push_back({std::string(text), end});
}

MemoLines splitLines(std::string_view text) {
    MemoLines lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::string_view rest = text.substr(at);
        if (!rest.starts_with('\r') && !rest.starts_with(softEnd)) continue;
        addLine(lines, text.substr(start, at - start), rest.starts_with('\r') ? LineEnd::Hard : LineEnd::Soft);
        if (rest.substr(1).starts_with('\n')) ++at;
        start = at + 1;
    }
    if (start < text.size()) addLine(lines, text.substr(start), LineEnd::None);
    return lines;
}

std::string joinLines(const MemoLines& lines) {
    std::string text;
    for (const MemoLine& line : lines) {
        text += line.text;
        if (line.end != LineEnd::None) text += line.end == LineEnd::Hard ? hardEnd : softEnd;
    }
    return text;
}

/// None after a recorded error.
std::optional<std::int32_t> storeText(std::int32_t oldBlock, std::string text) {
    MemoFile* memos = requireMemoFile("EditMemo");
    if (!memos) return std::nullopt;
    if (text.empty()) return 0;
    std::int32_t block = 0;
    const bool stored = tryMemo(*memos, errWriteFault, memos->name() + "[EditMemo/CloseMemo]", [&] {
        if (!diskHasRoom(*memos, text.size())) throw Failure(errMemoDiskFull, memos->name());
        const std::int32_t end = memos->LockMemoPadAndSeekEOF("EditMemo/CloseMemo");
        block = AllocateMemoBlocks(*memos, text.size(), oldBlock, end);
        block = memos->write(block, {std::move(text)});
        memos->finishWrite();
    });
    return stored ? std::optional(block) : std::nullopt;
}

}  // namespace

std::optional<MemoLines> GetMemo(std::int32_t block) {
    MemoFile* memos = requireMemoFile("GetMemo");
    if (!memos) return std::nullopt;
    if (block == 0) return MemoLines();
    Memo memo;
    const bool read = tryMemo(*memos, errReadFault, memos->name(), [&] {
        if (!memos->holds(block)) throw Failure(errMemoAddress, memos->name() + recordText() + " [GetMemo]");
        memo = memos->read(block);
    });
    if (!read) return std::nullopt;
    memos->lastReadBlocks = memos->blocksFor(memos->storedSize(memo));
    return splitLines(memo.data);
}

std::int32_t EditMemo(std::int32_t oldBlock, const MemoLines& lines) {
    return storeText(oldBlock, joinLines(lines)).value_or(0);
}

bool AssignMemo(MemoStream& stream, std::int32_t& block) {
    if (!MemoFieldCheck("AssignMemo")) return false;
    stream = {};
    stream.area_ = SelectedArea();
    stream.block_ = &block;
    return true;
}

bool MemoStream::finish(int result) {
    ioResult_ = result;
    return result == 0;
}

bool MemoStream::require(Mode mode) {
    if (mode_ == Mode::Closed) return finish(errNotAssigned);
    return finish(mode_ == mode ? 0 : mode == Mode::Input ? errNotOpenForInput : errNotOpenForOutput);
}

bool MemoStream::reset() {
    if (!block_) return finish(errNotAssigned);
    if (mode_ != Mode::Closed && !close()) return false;
    const AreaScope selected(area_);
    std::optional<MemoLines> lines = GetMemo(*block_);
    if (!lines) return finish(errDiskRead);
    lines_ = std::move(*lines);
    mode_ = Mode::Input;
    return finish(0);
}

bool MemoStream::rewrite() {
    if (!block_) return finish(errNotAssigned);
    if (mode_ != Mode::Closed && !close()) return false;
    oldBlock_ = std::exchange(*block_, 0);
    mode_ = Mode::Output;
    return finish(0);
}

bool MemoStream::append() {
    if (!reset()) return false;
    std::string text = joinLines(lines_);
    rewrite();
    if (text != hardEnd) written_ = std::move(text);
    return true;
}

bool MemoStream::readLine(std::string& line) {
    line.clear();
    if (!require(Mode::Input) || eof()) return false;
    do {
        line += lines_[next_].text;
    } while (lines_[next_++].end != LineEnd::Hard && !eof());
    return true;
}

bool MemoStream::write(std::string_view text) {
    if (!require(Mode::Output)) return false;
    written_ += text;
    return true;
}

bool MemoStream::writeLine(std::string_view line) { return write(line) && write(hardEnd); }

bool MemoStream::close() {
    const Mode mode = std::exchange(mode_, Mode::Closed);
    lines_.clear();
    next_ = 0;
    if (mode != Mode::Output) return finish(mode == Mode::Input ? 0 : errNotAssigned);

    const AreaScope selected(area_);
    *block_ = oldBlock_;
    const std::optional<std::int32_t> stored = storeText(oldBlock_, std::exchange(written_, {}));
    if (stored) *block_ = *stored;
    return finish(stored ? 0 : errDiskWrite);
}

}  // namespace dbengine
