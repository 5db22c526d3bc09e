#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dbengine/index/key_maker.h"
#include "dbengine/index/tree_cursor.h"

namespace dbengine {

/// One open tag of the selected area: its tree, its expressions and its position.
struct TTagControl {
    /// Where the tag stands in relation to the entry under its cursor.
    enum class Place {
        /// The reset position, behind all keys. The cursor means nothing.
        End,
        OnEntry,
        /// The current record has no entry; its key would lie just before the cursor, or behind the last key.
        BeforeEntry,
        AfterLast,
    };

    TTagControl(TagTree tagTree, KeyMaker keyMaker);
    TTagControl(const TTagControl&) = delete;
    TTagControl& operator=(const TTagControl&) = delete;

    /// Takes `currentKey` and `recordIncluded` from the current record.
    void refreshKey();
    /// Puts the tag on record `recNo`, whose key is `currentKey`, or where that key would be. False when an entry that
    /// the record must have is missing.
    bool locate(std::int32_t recNo);

    TagTree tree;
    KeyMaker keys;
    const bool unique;

    TreeCursor cursor{tree};
    Place place = Place::End;
    bool bof = false;
    bool eof = false;
    /// The tree may have changed under the cursor.
    bool displaced = false;

    std::string currentKey;
    /// The current record satisfies the FOR condition.
    bool recordIncluded = false;
};

/// Compiles and checks tag number `tag` against the selected table. Throws `Failure` (222, 266) and `os::FileError`.
/// Unless `halfChanged` (the tags are about to be rebuilt), a tag that must hold every record and holds none is
/// damaged.
std::unique_ptr<TTagControl> OpenTag(IndexFile& file, int tag, bool halfChanged = false);

}  // namespace dbengine
