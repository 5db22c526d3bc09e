#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Writing the visible records of the selected table as text. ".TXT" is added to a name without extension; an existing
// file is replaced only once the new one is whole. Failures are recorded. The cursor is left at the end.

namespace dbengine {

enum WordProcessorType {
    WordPerfectA,
    WordPerfectB,
    WordStar2000,
    WordStarClassic,
    WordStar60,
    LeadingEdge,
    MSWord,
    MSWorks,
    Excel,
    AmiPro,
};

/// Fixed-width lines from the current record on; blank-delimited ones when the name is followed by " DELIMITED".
void CopyToSDF(const std::string& name);

/// A merge file from the current record on. `cleanup` may change the user record before each line is made from it.
void CopyToMerge(const std::string& name, WordProcessorType target, const std::function<void()>& cleanup = {});

/// Comma-delimited lines from the first record on, without the memo fields. Returns the number of records written.
std::int32_t CopyToDelimitedText(const std::string& name, bool withNames);

}  // namespace dbengine
