#include "dbengine/dataset/engine.h"

#include <algorithm>
#include <utility>

#include "dbengine/area/area.h"
#include "dbengine/base/dates.h"
#include "dbengine/base/host.h"
#include "dbengine/expression/expression.h"
#include "dbengine/index/commands.h"
#include "dbengine/memo/memo.h"
#include "platform/dataset/value.h"

namespace dbengine {
namespace {

int messageLevel = showMessagesLevel;

/// `pattern` is in capitals.
int dateFormatOf(std::string_view pattern) {
    if (pattern.starts_with('Y')) return Ansi;
    if (!pattern.starts_with('D')) return American;
    const std::string_view fromSeparator = pattern.substr(std::min(pattern.find_first_not_of('D'), pattern.size()));
    return fromSeparator.starts_with('-') ? Italian : fromSeparator.starts_with('.') ? German : British;
}

}  // namespace

void InitEngine(std::string_view shortDateFormat) {
    InitWorkAreas();
    MemoInit();
    ParserInit();
    IndexInit();
    messageLevel = showMessagesLevel;

    const std::string pattern = asciiUpper(shortDateFormat);
    dateSettings.CenturyOn = pattern.find("YYYY") != std::string::npos;
    SetDateFormat(dateFormatOf(pattern));
    dataset::DecimalSeparator = dateSettings.decimalSeparator;
}

int MessageLevel(int level) { return level == 0 ? messageLevel : std::exchange(messageLevel, level); }

void ShowEngineMessage(const std::string& text) {
    if (messageLevel == showMessagesLevel) MessageBoxStr(text, "", MessageStyle::Information);
}

}  // namespace dbengine
