#include "common/version_strings.h"

#include "platform/os/ini_file.h"
#include "platform/os/process.h"

namespace common {

QString GetFileVersionString(const os::Path& program, VersionKey key) {
    constexpr const char* keyNames[] = {"Comments",     "CompanyName",    "FileDescription", "FileVersion",
                                        "InternalName", "LegalCopyright", "LegalTrademarks", "OriginalFilename",
                                        "PrivateBuild", "ProductName",    "ProductVersion",  "SpecialBuild"};
    std::optional<std::string> section = os::readProgramSection(program, ".version_info");
    if (!section) return {};
    std::erase(*section, '\0');
    const auto strings = os::IniFile::parse(*section);
    if (!strings.find("", "Translation")) throw std::runtime_error("情報の取得に失敗しました");
    return QString::fromStdString(strings.get("", keyNames[int(key)]));
}

QString GetExeVersionString(VersionKey key) { return GetFileVersionString(os::programFile(), key); }

}  // namespace common
