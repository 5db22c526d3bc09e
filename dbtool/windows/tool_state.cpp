#include "dbtool/windows/tool_state.h"

#include "dbtool/controls/ansi_text.h"
#include "platform/os/ini_file.h"
#include "platform/ui/dialogs.h"

namespace dbtool {

void openPublisherPage(const ToolState& state, const QString& path) {
    const std::string site = os::IniFile::load(state.programFolder / "deployment.ini").get("Web", "PublisherSite");
    ui::openSitePage(QString::fromStdString(site), "PublisherSite", path);
}

void reportLostTags(const TagNames& tags) {
    QStringList names;
    for (const std::string& tag : tags) names << fromAnsi(tag);
    if (!names.isEmpty())
        ui::ShowWarning("These index tags do not fit the new fields and were removed:\r" + names.join(", "));
}

}  // namespace dbtool
