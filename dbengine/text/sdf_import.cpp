#include "dbengine/area/edit.h"
#include "dbengine/area/navigation.h"
#include "dbengine/base/bytes.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/text/import.h"
#include "dbengine/text/text_reader.h"

namespace dbengine {
namespace {

constexpr std::string_view lineEnds = "\r\n\x1A";

bool atEnd(TextReader& input) { return input.peek(1).empty() || input.peek(1)[0] == endOfFileMark; }

/// The first `width` characters of the next line. Throws error 266 for a CR that no LF follows.
std::string readLine(TextReader& input, std::size_t width, const std::string& routine) {
    const std::string_view ahead = input.peek(width + 2);
    // In a line of exactly the exported form, a lone CR, LF or end mark is part of a value.
    const bool exported = ahead.find("\r\n") == width;
    std::string line(ahead.substr(0, exported ? width : std::min(ahead.find_first_of(lineEnds), width)));
    input.skip(line.size());

    while (!atEnd(input) && lineEnds.find(input.peek(1)) == std::string_view::npos) input.skip(1);
    while (input.take("\r")) {
    }
    if (!atEnd(input) && !input.take("\n")) throw Failure(errInvalidSize, "SDF record does not end in LF." + routine);
    return line;
}

/// The numbers in memo fields mean nothing to this table's memo file. A date or number that is none stays blank, so
/// that no reader refuses the table.
void fillRecord(Record record, const std::string& line) {
    record.clear();
    record.assign(' ' + line);
    for (int n = 1; n <= record.fieldCount(); ++n) {
        const TDbfFieldDesc& field = record.field(n);
        const std::string_view stored = record.stored(n);
        const bool unreadable =
            (field.type == 'D' && !isStoredDate(stored)) ||
            (field.isNumeric() && stored.find_first_not_of(" *") != std::string_view::npos && !isPlainNumber(stored));
        if (field.isMemo() || unreadable) record.setText(n, "");
    }
}

}  // namespace

bool isStoredDate(std::string_view stored) {
    return stored.find_first_not_of(" 0") == std::string_view::npos || parseDate(stored).has_value();
}

void AppendFromSDF(const std::string& name, const std::function<bool()>& isValid) {
    TDbfArea* area = beginCommand("AppendFromSDF");
    if (!area) return;
    const std::string routine = " [AppendFromSDF(" + DefaultExt(trim(name), "TXT") + ")]";
    if (area->needsLocks() && area->LockState != LockKind::File) {
        return SetError(errAccessDenied, "File must be locked to append: " + area->FileName + routine);
    }
    const auto accepted = [&] {
        const AreaScope selected;
        return !isValid || isValid();
    };
    AppendBatch batch(*area);
    recordingFailure(routine, [&] {
        TextReader input(os::File::open(fullPath(name, "TXT")));
        while (!failed() && !atEnd(input)) {
            fillRecord(area->UserRec, readLine(input, static_cast<std::size_t>(area->RecordLen - 1), routine));
            if (accepted()) Append();
        }
    });
    keepingError([&] {
        if (batch.finish()) Skip(0);
    });
}

}  // namespace dbengine
