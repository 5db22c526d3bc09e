#include "dbengine/index/tag_control.h"

#include "dbengine/area/area.h"
#include "dbengine/base/failure.h"
#include "dbengine/expression/parser.h"

namespace dbengine {
namespace {

[[noreturn]] void refuse(const IndexFile& file, int code) {
    const std::string reason = code == errInvalidSize ? "Incorrect key length: Must be 1 to 100. "
                                                      : "Invalid dBASE key expression or corrupted index file ";
    throw Failure(code, reason + file.name() + " [OpenIndex/Set_Index_To]");
}

std::shared_ptr<TCompiledExpr> compileStored(const IndexFile& file, const std::string& text, std::string_view types) {
    try {
        auto expression = std::make_shared<TCompiledExpr>(compileExpression(text));
        if (types.find(expression->type) != std::string_view::npos) return expression;
    } catch (const Failure&) {
        // A stored expression that doesn't compile is a damaged index, as is one of the wrong type.
    }
    refuse(file, errCorruptIndex);
}

}  // namespace

TTagControl::TTagControl(TagTree tagTree, KeyMaker keyMaker)
    : tree(tagTree), keys(std::move(keyMaker)), unique(tree.header().definition().unique) {}

void TTagControl::refreshKey() {
    recordIncluded = keys.includesRecord();
    currentKey = keys.key(tree.order().length);
}

bool TTagControl::locate(std::int32_t recNo) {
    const auto record = static_cast<std::uint32_t>(recNo);
    bof = eof = displaced = false;
    if (place == Place::OnEntry && cursor.isOn(record) && cursor.hasKey(currentKey)) return true;

    place = Place::End;
    const bool hasFollower = cursor.seek(currentKey);
    if (hasFollower &&
        (unique ? cursor.hasKey(currentKey) : recordIncluded && cursor.seekAmongEqual(currentKey, record))) {
        place = Place::OnEntry;
        return true;
    }
    place = hasFollower ? Place::BeforeEntry : Place::AfterLast;
    // In a unique tag the key leaves with its first record, and others that share it are then without an entry.
    return unique || !recordIncluded;
}

std::unique_ptr<TTagControl> OpenTag(IndexFile& file, int tag, bool halfChanged) {
    const std::optional<TagHeader> stored = file.readTagHeader(tag);
    if (!stored) refuse(file, errCorruptIndex);

    const std::string key = normalisedExpression(stored->definition().keyexpr);
    const std::string condition = normalisedExpression(stored->definition().forexpr);
    KeyMaker keys(compileStored(file, key, "CND"), condition.empty() ? nullptr : compileStored(file, condition, "L"));

    const NodeShape shape = stored->shape();
    const bool lengthFits =
        shape.keyLength >= 1 && shape.keyLength <= maxKeyLength && shape.keyLength == keys.blankLength();
    if (!lengthFits) refuse(file, keys.type() == 'C' ? errInvalidSize : errCorruptIndex);
    if (!shape.sound()) refuse(file, errCorruptIndex);

    TagHeader header = *stored;
    header.setExpressions(key, condition);
    header.setKeyType(keys.type());
    auto control = std::make_unique<TTagControl>(TagTree(file, tag, header, *stored), std::move(keys));
    if (!halfChanged && !control->keys.hasCondition() && currentArea()->RecordCount > 0) {
        const NodeView root = control->tree.GetNode(header.root());
        if (root.isLeaf() && root.count() == 0) refuse(file, errCorruptIndex);
    }
    return control;
}

}  // namespace dbengine
