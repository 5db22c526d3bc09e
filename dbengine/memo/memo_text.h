#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Memos as text. The bytes are those of the file: the caller translates for a table with OEM text.

namespace dbengine {

enum class LineEnd {
    /// The line was cut for its length, or is the last.
    None,
    /// CR LF.
    Hard,
    /// 8Dh LF: an editor's word wrap.
    Soft,
};

struct MemoLine {
    /// At most 254 characters.
    std::string text;
    LineEnd end = LineEnd::None;

    bool operator==(const MemoLine&) const = default;
};

using MemoLines = std::vector<MemoLine>;

/// All lines of a memo of the selected table; none after a recorded error.
std::optional<MemoLines> GetMemo(std::int32_t block);

/// Stores lines as a memo and returns its block: 0 for no text and after a recorded error. A dBASE IV file reuses the
/// blocks of `oldBlock` when the text fits there; with 0, or when it does not fit, the old memo stays readable.
std::int32_t EditMemo(std::int32_t oldBlock, const MemoLines& lines);

/// One memo, read or written like a text file. Each call returns false when it fails, with the reason in `ioResult`
/// and, where the memo file failed, in the error state.
class MemoStream {
public:
    /// Opens for reading.
    bool reset();
    /// Opens for writing a new text, or for adding to the old one.
    bool rewrite();
    bool append();

    bool eof() const { return next_ >= lines_.size(); }
    /// Reads up to the next hard line end. False at the end of the memo.
    bool readLine(std::string& line);

    bool write(std::string_view text);
    bool writeLine(std::string_view line);

    /// Stores what was written and sets the bound block number; after a failure that is the old memo's again.
    bool close();

    /// 0, or 100 (unreadable), 101 (not stored), 102 (not bound or not open), 104, 105 (opened the other way).
    int ioResult() const { return ioResult_; }

private:
    friend bool AssignMemo(MemoStream& stream, std::int32_t& block);

    enum class Mode { Closed, Input, Output };

    bool finish(int result);
    bool require(Mode mode);

    int area_ = 0;
    std::int32_t* block_ = nullptr;
    std::int32_t oldBlock_ = 0;
    Mode mode_ = Mode::Closed;
    MemoLines lines_;
    std::size_t next_ = 0;
    std::string written_;
    int ioResult_ = 0;
};

/// Binds `stream` to the selected table and to the variable that holds the memo's number, which must outlive it.
bool AssignMemo(MemoStream& stream, std::int32_t& block);

}  // namespace dbengine
