#include "dbengine/base/file_mode.h"
#include "dbengine/base/strings.h"
#include "dbengine/index/area_index.h"
#include "dbengine/index/commands.h"
#include "dbengine/index/open_index.h"

namespace dbengine {
namespace {

std::vector<std::string> linesOf(const IndexFile& file) {
    std::vector<std::string> lines;
    for (int number = 1; number <= file.header().tagCount(); ++number) {
        std::optional<TagHeader> header;
        if (codeOf([&] { header = file.readTagHeader(number); }) != 0 || !header) continue;
        const TTagInfo tag = header->definition();
        const std::string name = AllTrim(file.header().tagName(number));
        const std::string key = AllTrim(tag.keyexpr);
        if (name.empty() || key.empty()) continue;
        lines.push_back(name + (tag.descending ? ",T," : ",F,") + (tag.unique ? "T," : "F,") + key);
        lines.push_back(tag.forexpr);
    }
    return lines;
}

}  // namespace

int MdxTagCount() { return openIndex() ? openIndex()->file->header().tagCount() : 0; }

std::string TagName(int n) { return n >= 1 && n <= MdxTagCount() ? openIndex()->file->header().tagName(n) : ""; }

std::string Mdx() { return requireArea("Mdx") && openIndex() ? openIndex()->file->name() : ""; }

std::vector<std::string> IndexInfoList() {
    return openIndex() ? linesOf(*openIndex()->file) : std::vector<std::string>();
}

std::vector<std::string> TagsToStrings(std::string_view fileName) {
    const TDbfArea* area = requireArea("TagsToStrings");
    std::optional<IndexFile> file;
    if (area) codeOf([&] { file = IndexFile::adopt(openInMode(AddIndexPath(*area, fileName), modeSharedRead)); });
    return file ? linesOf(*file) : std::vector<std::string>();
}

}  // namespace dbengine
