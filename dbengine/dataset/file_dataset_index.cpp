#include <algorithm>
#include <optional>

#include "dbengine/area/edit.h"
#include "dbengine/area/info.h"
#include "dbengine/base/failure.h"
#include "dbengine/base/files.h"
#include "dbengine/base/host.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/dataset/fields.h"
#include "dbengine/dataset/file_dataset.h"
#include "dbengine/dataset/finally.h"
#include "dbengine/expression/expression.h"
#include "dbengine/index/commands.h"
#include "dbengine/index/find.h"

// The production index at opening, and the index commands.

namespace dbengine {

using namespace dataset;

namespace {

constexpr int progressSteps = 100;

std::string productionIndexOf(const TDbfArea& area) { return companionPath(area.FileName, "MDX"); }

/// From "NAME,T,F,key expression" and the FOR expression.
TTagInfo tagOf(std::string_view line, std::string_view condition) {
    const std::size_t comma = std::min(line.find(','), line.size());
    const auto from = [&](std::size_t distance) { return line.substr(std::min(comma + distance, line.size())); };
    return {.name = std::string(line.substr(0, std::min(comma, maxTagNameLength))),
            .keyexpr = std::string(from(5).substr(0, maxKeyExpressionLength)),
            .forexpr = std::string(condition.substr(0, maxKeyExpressionLength)),
            .descending = from(1).starts_with('T'),
            .unique = from(3).starts_with('T')};
}

/// Opens an index while checking is off. When the file is missing or unreadable, so that a build would help, returns
/// the engine's message.
std::optional<std::string> unreadableIndex(const std::string& name) {
    try {
        SetIndexTo(name);
    } catch (const EVarkelError& error) {
        if (!TVkFileDataSet::IsUnreadableIndex(errorState.DbfError)) throw;
        return error.what();
    }
    if (TVkFileDataSet::IsUnreadableIndex(errorState.DbfError)) return LastErrorText();
    return std::nullopt;
}

}  // namespace

bool TVkFileDataSet::LoadProductionIndex() {
    const std::string name = productionIndexOf(CheckArea("LoadProductionIndex"));
    ProductionIndexDamage.clear();
    const bool listed = NumberOfIndexes() > 0;
    if (!listed && !(MdxFlag() && FileExistsDb(name))) return true;
    if (listed) SetMdxFlag(true);
    if (CreateIndex == ciNever) return !FileExistsDb(name) || openProductionIndex(name);
    if (!listed) {
        if (!openProductionIndex(name)) return false;
        if (CreateIndex == ciVerifyHeader && ProductionIndexDamage.empty()) IndexList = TagsToStrings(name);
        return true;
    }
    const UncheckedScope unchecked;
    if (!OpenFittingIndex(name)) BuildProductionIndex(name);
    return !failed();
}

bool TVkFileDataSet::openProductionIndex(const std::string& name) {
    const UncheckedScope unchecked;
    const std::optional<std::string> damage = unreadableIndex(name);
    if (!damage) return !failed();
    ProductionIndexDamage = *damage;
    clearError();
    return true;
}

/// False when the policy asks for a build.
bool TVkFileDataSet::OpenFittingIndex(const std::string& name) {
    if (!FileExistsDb(name)) return false;
    if (CreateIndex != ciNotFound && !IndexInUseByOthers()) {
        if (CreateIndex == ciAlways) return false;
        if (!std::ranges::equal(IndexList, TagsToStrings(name), {}, UpperStr, UpperStr)) return false;
    }
    return !unreadableIndex(name);
}

void TVkFileDataSet::BuildProductionIndex(const std::string& name) {
    bool canMake = true;
    if (OnBeforeMakeIndex) OnBeforeMakeIndex(name, canMake);
    CheckArea("LoadProductionIndex");
    clearError();
    if (!canMake) return SetMdxFlag(false);
    {
        const std::unique_ptr<Progress> progress = ShowProgress ? openProgress("Indexing " + name + "...") : nullptr;
        if (progress) SetIndexProgress([&] { progress->step(); }, progressSteps);
        const ScopeExit noProgress([] { SetIndexProgress({}, 0); });
        dbengine::MakeIndex(TagInfoArrayFromIndexList(), name);
    }
    if (OnAfterMakeIndex) keepingError([&] { OnAfterMakeIndex(name); });
    if (!failed()) InArea("LoadProductionIndex", dbengine::SetIndexTo, name);
}

std::vector<TTagInfo> TVkFileDataSet::TagInfoArrayFromIndexList() const {
    std::vector<TTagInfo> tags;
    for (std::size_t i = 0; i + 1 < IndexList.size(); i += 2) tags.push_back(tagOf(IndexList[i], IndexList[i + 1]));
    return tags;
}

bool TVkFileDataSet::DiscardProductionIndex() {
    CloseIndexes();
    const std::string name = productionIndexOf(CheckArea("DiscardProductionIndex"));
    if (FileExistsDb(name)) EraseFiles(name);
    if (failed()) return false;
    SetMdxFlag(false);
    dbengine::FlushDbf();
    return !failed();
}

bool TVkFileDataSet::IsSequenced() { return !Filtered() && !(Active() && InArea("IsSequenced", IndexActive)); }

bool TVkFileDataSet::Locate(std::string_view keyFields, const std::vector<Value>& keyValues, TLocateOptions options) {
    CheckBrowseMode();
    if (CurrentOrder() == 0) return TVkCDataSet::Locate(keyFields, keyValues, options);
    std::string key;
    for (const Value& value : keyValues) key += typedText(toFieldValue(value));
    return options.partialKey ? Find(key) : FindExact(key);
}

bool TVkFileDataSet::FindBy(std::string_view routine, bool (*find)(std::string_view), std::string_view key) {
    key.empty() ? BeginCommand(routine) : CheckArea(routine);
    clearError();
    const bool found = find(key);
    ResyncOrLast();
    return found;
}

bool TVkFileDataSet::Find(std::string_view key) { return FindBy("Find", dbengine::Find, key); }

bool TVkFileDataSet::FindExact(std::string_view key) { return FindBy("FindExact", FindExactKey, key); }

bool TVkFileDataSet::FindNear(std::string_view key) { return FindBy("FindNear", FindNearKey, key); }

bool TVkFileDataSet::SetIndexTo(std::string_view fileName) {
    return Reorder("SetIndexTo", [&] { return dbengine::SetIndexTo(fileName); });
}

bool TVkFileDataSet::IndexOn(std::span<const TTagInfo> tags, std::string_view fileName) {
    return Reorder("IndexOn", [&] { return IndexOnTags(tags, fileName); });
}

bool TVkFileDataSet::IndexOnOne(std::string_view expression, std::string_view fileName) {
    return Reorder("IndexOnOne", [&] { return IndexOnExpr(expression, fileName); });
}

bool TVkFileDataSet::SetOrderToTag(std::string_view tagName) {
    return Reorder("SetOrderToTag", [&] { return dbengine::SetOrderToTag(tagName); });
}

void TVkFileDataSet::SetOrderTo(int n) {
    Reorder("SetOrderTo", [&] {
        Set_Order_To(n);
        return true;
    });
}

/// Follows the area to wherever `command` leaves it. One that fails has closed the old index, as a rule.
bool TVkFileDataSet::Reorder(std::string_view routine, const std::function<bool()>& command) {
    BeginCommand(routine);
    const std::int32_t remembered = RecNo();
    bool done = false;
    withFinally([&] { done = command(); },
                [&] {
                    if (!done || IsEmpty()) SafeGo(remembered);
                    clearError();
                    ShowVisibleRecord();
                });
    return done;
}

bool TVkFileDataSet::MakeIndex(std::span<const TTagInfo> tags, const std::string& fileName) {
    bool canMake = true;
    if (OnBeforeMakeIndex) OnBeforeMakeIndex(fileName, canMake);
    if (!canMake) return false;
    bool made = false;
    withFinally([&] { ReturningToRecord("MakeIndex", [&] { made = dbengine::MakeIndex(tags, fileName); }); },
                [&] {
                    if (OnAfterMakeIndex) OnAfterMakeIndex(fileName);
                });
    return made;
}

void TVkFileDataSet::Reindex() { ReturningToRecord("Reindex", dbengine::Reindex); }

void TVkFileDataSet::CloseIndexes() { ReturningToRecord("CloseIndexes", CloseAllIndexes); }

int TVkFileDataSet::CurrentOrder() { return InArea("CurrentOrder", dbengine::CurrentOrder); }

std::string TVkFileDataSet::CurrentTag() { return InArea("CurrentTag", CurrentTagName); }

int TVkFileDataSet::TagCount() { return InArea("TagCount", MdxTagCount); }

std::string TVkFileDataSet::Mdx() { return InArea("Mdx", dbengine::Mdx); }

std::vector<std::string> TVkFileDataSet::IndexInfo() { return InArea("IndexInfo", IndexInfoList); }

int TVkFileDataSet::ValidKeyExpr(const std::string& expression) {
    return InArea("ValidKeyExpr", CheckKeyExpr, expression);
}

void TVkFileDataSet::ClearIndexList() {
    if (Active()) CloseIndexes();
    IndexList.clear();
}

void TVkFileDataSet::UpdateIndexList() {
    if (Active() && IndexList.empty()) IndexList = TagsToStrings(productionIndexOf(CheckArea("UpdateIndexList")));
}

std::vector<std::string> IndexListToGrid(const std::vector<std::string>& indexList) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i + 1 < indexList.size(); i += 2) {
        const std::string& line = indexList[i];
        const auto key = static_cast<std::size_t>(PosN(3, ",", line));
        cells.insert(cells.end(),
                     {line.substr(0, std::max<std::size_t>(key, 1) - 1), line.substr(key), indexList[i + 1]});
    }
    return cells;
}

std::vector<std::string> IndexGridToList(const std::vector<std::string>& cells) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i + 2 < cells.size(); i += 3) {
        lines.insert(lines.end(), {cells[i] + "," + cells[i + 1], cells[i + 2]});
    }
    return lines;
}

}  // namespace dbengine
