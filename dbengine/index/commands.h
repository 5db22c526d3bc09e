#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dbengine/index/index_error.h"
#include "dbengine/index/tag_info.h"

// The index commands. All act on the selected area and are guarded; those that need an open index report 221 without
// one. A file name without extension gets ".MDX", one without folder lies beside the table, and an empty one means the
// production index. Where a command reports through `IndexError`, it throws `EVarkelError` while checking is off.

namespace dbengine {

/// Fills `IndexHooks`. Call it once after each `InitWorkAreas`.
void IndexInit();

/// Closes any open index and opens this one, with tag 1 controlling and the table on its first visible record.
/// A missing file records error 2. Any other failure (222 for a damaged file) goes through `IndexError`.
bool SetIndexTo(std::string_view fileName);
void CloseAllIndexes();

/// Closes any open index and builds a file with these tags, up to the first without a name. The table stays on its
/// record. The new file replaces the old one only when it is complete; a failure is recorded, not thrown.
bool MakeIndex(std::span<const TTagInfo> tags, std::string_view fileName);
/// `MakeIndex`, then `SetIndexTo`.
bool IndexOnTags(std::span<const TTagInfo> tags, std::string_view fileName);
/// The same with one plain tag, DUMMY_TAG.
bool IndexOnExpr(std::string_view keyExpression, std::string_view fileName);
/// Rebuilds the open index and keeps its order. After a failure the old index is still open.
void Reindex();

/// Has the build of each tag call `step` exactly `count` times. An empty function switches that off.
void SetIndexProgress(std::function<void()> step, int count);

/// Makes tag `n` controlling. With 0 the table moves by record number while the index is still kept up to date.
/// Failures (220 for no such tag) are only recorded.
void Set_Order_To(int n);
/// The tag of that name, else the first whose name begins so; an empty name is order 0. No such tag is `IndexError`
/// 220.
bool SetOrderToTag(std::string_view name);

/// 0 and empty in natural order and without an index.
int CurrentOrder();
std::string CurrentTagName();
/// Empty when there is no tag `n`.
std::string TagName(int n);
/// The open index's file and its number of tags; empty and 0 without one.
std::string Mdx();
int MdxTagCount();

/// Two lines for each tag: "NAME,T,F,key expression" (descending, unique), then its FOR expression or an empty line.
std::vector<std::string> IndexInfoList();
/// The same of any index file, which need not be open; empty when it is missing or unreadable.
std::vector<std::string> TagsToStrings(std::string_view fileName);

/// Whether anyone is logged in to an index of the selected table. Deletes a semaphore file that nobody holds.
bool IndexInUseByOthers();

}  // namespace dbengine
