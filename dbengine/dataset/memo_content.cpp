#include "dbengine/dataset/memo_content.h"

#include "dbengine/area/area.h"
#include "dbengine/base/strings.h"
#include "dbengine/memo/memo_text.h"

namespace dbengine {

std::string readBlob(std::int32_t block, BlobText setting) {
    if (NewBlob(currentArea()->OemTranslate, block, BlobAccess::Read) == 0) return {};
    std::string bytes(static_cast<std::size_t>(SeekBlob(0, BlobOrigin::End)), '\0');
    SeekBlob(0, BlobOrigin::Start);
    ReadBlobStream(bytes, setting);
    DestroyBlobDescriptor();
    return bytes;
}

std::int32_t writeBlob(std::string_view bytes) {
    const bool translated = currentArea()->OemTranslate && looksLikeText(bytes);
    return WriteBlobField(0, bytes, translated ? BlobText::Text : BlobText::Binary);
}

std::int32_t writeMemo(std::string text) {
    if (currentArea()->OemTranslate) ansiToOem(text);
    return EditMemo(0, {{.text = std::move(text)}});
}

std::int32_t writeMemoOrBlob(std::string content) {
    return looksLikeText(content) ? writeMemo(std::move(content)) : writeBlob(content);
}

}  // namespace dbengine
