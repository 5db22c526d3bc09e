#include "dbengine/text/export.h"

#include "dbengine/area/info.h"
#include "dbengine/area/navigation.h"
#include "dbengine/area/use.h"
#include "dbengine/base/bytes.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/base/text_codec.h"
#include "dbengine/text/delimiters.h"
#include "dbengine/text/lines.h"
#include "dbengine/text/word_perfect.h"
#include "platform/os/replace.h"

namespace dbengine {
namespace {

using namespace std::string_view_literals;

/// What a text file is made of.
struct TextFile {
    std::string header;
    /// The current record's line, with its end.
    std::function<std::string()> line;
    bool endMark = true;
};

struct MergeFormat {
    bool quotes = false;
    std::string_view separator;
    std::string_view terminator = "\n\r";
    bool separatorAfterLast = false;
    bool wordPerfect = false;
};

MergeFormat formatOf(WordProcessorType target) {
    switch (target) {
        case WordPerfectA: return {.separator = "\x12\n", .terminator = "\x05\n", .wordPerfect = true};
        case WordPerfectB:
            return {.separator = "\xDE\x31\x04\0\x04\0\x31\xDE\n"sv,
                    .terminator = "\xDE\x34\x06\0\x09\0\x06\0\x34\xDE\x0C"sv,
                    .separatorAfterLast = true,
                    .wordPerfect = true};
        case WordStar2000: return {.separator = ","};
        case WordStar60: return {};
        case LeadingEdge: return {.separator = "\\"};
        default: return {.quotes = true, .separator = ","};
    }
}

std::string headerOf(WordProcessorType target, std::span<const TDbfFieldDesc> fields) {
    if (target == WordPerfectB) return wordPerfectHeader(fields);
    if (target != MSWord) return {};
    std::string names;
    for (const TDbfFieldDesc& field : fields) names += (&field == fields.data() ? "" : ",") + field.name;
    return names + "\r\n";
}

/// With `formatted`, logicals and numbers are written from their values instead of their bytes.
std::string mergeValue(const Record& record, int n, bool formatted) {
    const TDbfFieldDesc& field = record.field(n);
    if (field.type == 'D' || field.isMemo()) return FieldToStr(n);
    if (formatted && field.type == 'L') return record.logical(n) ? "T" : "F";
    if (formatted && field.isNumeric()) {
        return PadLeft(formatDecimal(record.stored(n), field.decimals, Rounding::Nearest), field.length);
    }
    return RTrim(record.stored(n));
}

/// A value of a table whose text is in `encoding` (empty for ANSI), in the OEM code page.
std::string inOem(std::string_view value, const std::string& encoding) {
    std::string text(value);
    if (!encoding.empty()) text = *TextCodec::of("").fromUtf8(TextCodec::of(encoding).toUtf8(value));
    ansiToOem(text);
    return text;
}

std::string mergeLine(const TDbfArea& area, const MergeFormat& format, bool formatted) {
    const Record& record = area.UserRec;
    std::string line;
    for (int n = 1; n <= record.fieldCount(); ++n) {
        const std::string value = mergeValue(record, n, formatted);
        line += format.wordPerfect ? wordPerfectText(inOem(value, area.TextEncoding))
                : format.quotes    ? inQuotes(value)
                                   : value;
        if (n < record.fieldCount() || format.separatorAfterLast) line += format.separator;
    }
    return line.append(format.terminator);
}

/// Returns the number of records. Throws, so that the file is dropped, when the table can't be read.
std::int32_t writeLines(TDbfArea& area, os::FileWriter& writer, const TextFile& text) {
    const ReadAhead readAhead(area);
    std::int32_t count = 0;
    writer.write(text.header);
    for (Skip(0); !failed() && !dEOF(); Skip(1), ++count) writer.write(text.line());
    if (failed()) throw recordedFailure();
    if (text.endMark) writer.write({&endOfFileMark, 1});
    writer.flush();
    return count;
}

/// Writes the records from the current one on, and returns their number; 0 after a recorded error.
std::int32_t exportTo(TDbfArea& area, const std::string& name, const std::string& routine, const TextFile& text) {
    const std::string path = fullPath(name, "TXT");
    if (areaHolding(path) != 0) {
        reportFileInUse(path, routine);
        return 0;
    }
    std::int32_t count = 0;
    const bool written = recordingFailure(" [" + routine + "(" + DefaultExt(trim(name), "TXT") + ")]", [&] {
        const os::File claim = claimIfPresent(path);
        os::replaceFileWith(path, [&](const os::Path& staged) {
            os::File file = os::File::create(staged);
            os::FileWriter writer(file);
            count = writeLines(area, writer, text);
        });
    });
    return written ? count : 0;
}

}  // namespace

void CopyToSDF(const std::string& name) {
    TDbfArea* area = beginCommand("CopyToSDF");
    if (!area) return;
    std::string fileName = name;
    const bool delimited = removeLastWord(" DELIMITED", fileName);
    const auto line = [&] {
        if (delimited) return mergeLine(*area, {.separator = {&BlankDelimiter, 1}}, false);
        return std::string(area->RecBuf.view().substr(1)) + "\r\n";
    };
    exportTo(*area, fileName, "CopyToSDF", {.line = line});
}

void CopyToMerge(const std::string& name, WordProcessorType target, const std::function<void()>& cleanup) {
    TDbfArea* area = beginCommand("CopyToMerge");
    if (!area) return;
    const MergeFormat format = formatOf(target);
    const auto line = [&] {
        if (cleanup) {
            const AreaScope selected;
            cleanup();
        }
        return mergeLine(*area, format, bool{cleanup});
    };
    exportTo(*area, name, "CopyToMerge", {headerOf(target, area->Fields), line, !format.wordPerfect});
}

std::int32_t CopyToDelimitedText(const std::string& name, bool withNames) {
    TDbfArea* area = requireArea("CopyToDelimitedText");
    if (!area) return 0;
    GoTop();
    if (failed()) return 0;
    const std::string header = withNames ? delimitedNames(area->Fields) + "\r\n" : "";
    return exportTo(*area, name, "CopyToDelimitedText",
                    {header, [&] { return delimitedValues(area->RecBuf) + "\r\n"; }});
}

}  // namespace dbengine
