#include <algorithm>

#include "dbengine/area/area.h"
#include "dbengine/area/edit.h"
#include "dbengine/base/bytes.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/host.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/text/delimiters.h"
#include "dbengine/text/import.h"
#include "dbengine/text/lines.h"
#include "dbengine/text/text_reader.h"

namespace dbengine {
namespace {

/// No field holds more of a value, and no number needs more.
constexpr std::size_t longestToken = 1024;
constexpr std::string_view quote(&QuoteChar, 1);
constexpr std::string_view separator(&FieldSeparator, 1);

bool endsLine(std::string_view next) {
    return next.empty() || next[0] == '\r' || next[0] == '\n' || next[0] == endOfFileMark;
}

/// Takes a value that is quoted as a whole and fits a field of `length`. Only such a one may hold line breaks, so a
/// stray quote can't swallow the lines after it.
std::optional<std::string> takeQuotedValue(TextReader& input, std::size_t length) {
    const std::string_view ahead = input.peek(2 * length + 3);
    if (!ahead.starts_with(quote)) return std::nullopt;
    std::string value;
    for (std::size_t at = 1; at < ahead.size() && value.size() <= length; value += ahead[at++]) {
        if (ahead[at] != QuoteChar) continue;
        const std::string_view rest = ahead.substr(++at);
        if (rest.starts_with(quote)) continue;
        if (!rest.starts_with(separator) && !endsLine(rest)) break;
        input.skip(at);
        return value;
    }
    return std::nullopt;
}

/// Takes all up to the next separator outside quotes, or the end of the line.
std::string takeToken(TextReader& input, std::size_t fieldLength) {
    while (input.take(" ") || input.take("\t")) {
    }
    if (std::optional<std::string> value = takeQuotedValue(input, fieldLength)) return std::move(*value);
    std::string token;
    for (bool inside = false; !endsLine(input.peek(1)) && (inside || input.peek(1) != separator);) {
        const char c = input.peek(1)[0];
        input.skip(1);
        if (c == QuoteChar && !(inside && input.take(quote))) {
            inside = !inside;
        } else if (token.size() < longestToken) {
            token += c;
        }
    }
    return token;
}

/// What an export writes is stored as it was; anything else is read as the user would type it. What is no date or
/// number stays blank, so that no reader refuses the table.
void storeToken(Record record, int n, const std::string& token) {
    const TDbfFieldDesc& field = record.field(n);
    const std::string_view value = trim(token);
    const bool digits = field.type == 'D' && value.size() == 8 && std::ranges::all_of(value, isDigit);
    const bool overflowed = field.isNumeric() && value.find_first_not_of('*') == std::string_view::npos;
    if ((digits && isStoredDate(value)) || overflowed || (field.type == 'L' && value == "?")) {
        record.setText(n, value);
    } else if (digits || (field.isNumeric() && std::ranges::none_of(value, isDigit))) {
        record.setText(n, "");
    } else if (field.isNumeric() && isPlainNumber(value)) {
        record.setStoredNumber(n, value);
    } else {
        record.setValue(n, token);
    }
}

void skipRestOfLine(TextReader& input) {
    while (!endsLine(input.peek(1))) input.skip(1);
    input.skip(input.peek(1).size());
}

void readRecord(TextReader& input, Record record) {
    record.clear();
    for (int n = 1; n <= record.fieldCount(); ++n) {
        if (record.field(n).isMemo()) continue;
        storeToken(record, n, takeToken(input, static_cast<std::size_t>(record.field(n).length)));
        if (!input.take(separator)) break;
    }
    skipRestOfLine(input);
}

/// Passes over empty lines; false at the end of the input.
bool findLine(TextReader& input) {
    while (input.take("\r") || input.take("\n")) {
    }
    return !endsLine(input.peek(1));
}

void appendLines(TDbfArea& area, TextReader& input, Progress* progress, std::int32_t& count) {
    input.take(delimitedNames(area.Fields) + "\r\n");
    for (int shown = 0; findLine(input); ++count) {
        readRecord(input, area.UserRec);
        Append();
        if (failed()) return;
        for (; progress && shown < input.percentRead(); ++shown) {
            const AreaScope selected;  // the windows that repaint meanwhile select their own
            progress->step();
        }
    }
}

}  // namespace

std::int32_t AppendFromDelimitedFile(const std::string& name, bool showProgress) {
    TDbfArea* area = beginCommand("AppendFromDelimitedFile");
    os::File file;
    if (!area || codeOf([&] { file = os::File::open(fullPath(name, "TXT")); }) != 0) return 0;

    const std::int32_t countBefore = area->RecordCount;
    std::int32_t appended = 0;
    AppendBatch batch(*area);
    recordingFailure(" [AppendFromDelimitedFile(" + name + ")]", [&] {
        TextReader input(std::move(file));
        const std::unique_ptr<Progress> progress = [&] {
            const AreaScope selected;
            return showProgress ? openProgress("Appending...") : nullptr;
        }();
        appendLines(*area, input, progress.get(), appended);
    });
    keepingError([&] { batch.finish(); });
    return std::min(appended, area->RecordCount - countBefore);  // a batch that failed is gone
}

}  // namespace dbengine
