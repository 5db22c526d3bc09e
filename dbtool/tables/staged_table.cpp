#include "dbtool/tables/staged_table.h"

#include <regex>

#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/base/text_codec.h"
#include "dbengine/dataset/file_dataset.h"
#include "dbengine/index/commands.h"
#include "dbtool/tables/engine_calls.h"

namespace dbtool {

using namespace dbengine;

namespace {

constexpr const char* memoExtensions[] = {"DBT", "FPT"};

/// None when the expression uses a field that is gone.
std::optional<std::string> withNewNames(const std::string& expression, const FieldRenames& renames) {
    // Texts, dotted operators and function names are matched only to be passed over.
    static const std::regex token(R"re("[^"]*"|'[^']*'|\[[^\]]*\]|\.[A-Za-z]+\.|\w+\s*\(|(\w+))re");
    std::string result;
    auto rest = expression.cbegin();
    for (std::smatch match; std::regex_search(rest, expression.cend(), match, token); rest = match[0].second) {
        const auto renamed = renames.find(asciiUpper(match.str(1)));
        if (renamed != renames.end() && renamed->second.empty()) return std::nullopt;
        result += match.prefix().str() + (renamed != renames.end() ? renamed->second : match.str());
    }
    return result.append(rest, expression.cend());
}

bool fits(TVkDbf& table, const std::string& key, const std::string& condition) {
    const UncheckedScope unchecked;
    const ScopeExit handled(clearError);
    return table.ValidKeyExpr(key) == 0 && (trim(condition).empty() || table.ValidLogicalExpr(condition) == 0);
}

}  // namespace

StagedTable::StagedTable(const std::string& target)
    : target_(fullPath(target, "DBF")), files_(target_), path_(files_.stage(target_)) {}

void StagedTable::copyFrom(const std::string& table) {
    checked([&] { CopyFile(table, path_); });
    for (const char* extension : memoExtensions) {
        const std::string memo = companionPath(table, extension);
        if (FileExistsDb(memo)) checked([&] { CopyFile(memo, companionPath(path_, extension)); });
    }
    encodingLike(table);
}

void StagedTable::encodingLike(const std::string& table) { copyDeclaredEncoding(FExpand(table), path_); }

TagNames StagedTable::indexLike(const std::string& table, const FieldRenames& renames) {
    TVkDbf staged;
    staged.Name = "staged";
    staged.ShowProgress = false;
    staged.SetExclusive(true);
    staged.SetDbfFileName(path_);
    checked([&] { staged.Open(); });

    const std::vector<std::string> cells = IndexListToGrid(TagsToStrings(companionPath(FExpand(table), "MDX")));
    std::vector<std::string> kept;
    TagNames lost;
    for (std::size_t i = 0; i < cells.size(); i += 3) {
        const auto key = withNewNames(cells[i + 1], renames);
        const auto condition = withNewNames(cells[i + 2], renames);
        if (key && condition && fits(staged, *key, *condition)) {
            kept.insert(kept.end(), {cells[i], *key, *condition});
        } else {
            lost.push_back(cells[i].substr(0, cells[i].find(',')));
        }
    }
    checked([&] { staged.Close(); });
    staged.IndexList = IndexGridToList(kept);
    checked([&] { staged.Open(); });
    checked([&] { staged.Close(); });
    return lost;
}

void StagedTable::commit() {
    for (const char* extension : memoExtensions) files_.drop(companionPath(target_, extension));
    files_.drop(companionPath(target_, "MDX"));
    files_.drop(companionPath(target_, "CPG"));
    files_.commit();
}

}  // namespace dbtool
