#include "platform/os/ini_file.h"

#include <algorithm>
#include <charconv>

namespace os {
namespace {

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    return first == text.npos ? "" : text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

/// As Windows takes it: the quotes are not part of the value.
bool isQuoted(std::string_view value) { return value.size() >= 2 && value.front() == '"' && value.back() == '"'; }

template <class Number>
Number numberOr(std::string_view text, Number fallback) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : fallback;
}

template <class Items, class Name>
auto* named(Items& items, std::string_view wanted, Name name) {
    const auto found = std::ranges::find_if(items, [&](auto& item) { return equalsIgnoringCase(item.*name, wanted); });
    return found == items.end() ? nullptr : &*found;
}

}  // namespace

IniFile IniFile::parse(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    IniFile ini;
    Section* section = &ini.sections_.front();
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));

        const size_t equals = line.find('=');
        if (line.starts_with('[') && line.ends_with(']')) {
            const std::string_view name = trimmed(line.substr(1, line.size() - 2));
            section = named(ini.sections_, name, &Section::name);
            if (!section) section = &ini.sections_.emplace_back(Section{std::string(name), {}});
        } else if (equals == line.npos || equals == 0 || line.starts_with(';')) {
            section->lines.push_back({"", std::string(line)});
        } else {
            section->lines.push_back(
                {std::string(trimmed(line.substr(0, equals))), std::string(trimmed(line.substr(equals + 1)))});
        }
    }
    return ini;
}

IniFile IniFile::load(const Path& path) { return findFile(path) ? parse(readFile(path)) : IniFile(); }

std::string IniFile::text() const {
    std::string text;
    for (const Section& section : sections_) {
        if (!section.name.empty()) text += "[" + section.name + "]\n";
        for (const Line& line : section.lines) text += (line.key.empty() ? "" : line.key + "=") + line.value + "\n";
    }
    return text;
}

void IniFile::save(const Path& path, Readers readers) const { replaceFile(path, text(), readers); }

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> names;
    for (const Section& section : sections_)
        if (!section.name.empty()) names.push_back(section.name);
    return names;
}

std::vector<std::pair<std::string, std::string>> IniFile::entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> entries;
    if (const Section* found = named(sections_, section, &Section::name))
        for (const Line& line : found->lines)
            if (!line.key.empty()) entries.emplace_back(line.key, line.value);
    return entries;
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
    const Section* found = named(sections_, section, &Section::name);
    const Line* line = found && !key.empty() ? named(found->lines, key, &Line::key) : nullptr;
    return line ? std::optional(line->value) : std::nullopt;
}

std::string IniFile::get(std::string_view section, std::string_view key, std::string_view fallback) const {
    return find(section, key).value_or(std::string(fallback));
}

int IniFile::getInt(std::string_view section, std::string_view key, int fallback) const {
    return numberOr(get(section, key), fallback);
}

double IniFile::getDouble(std::string_view section, std::string_view key, double fallback) const {
    return numberOr(get(section, key), fallback);
}

bool IniFile::getBool(std::string_view section, std::string_view key, bool fallback) const {
    return getInt(section, key, fallback) != 0;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    std::string oneLine(value);
    std::ranges::replace_if(
        oneLine, [](char c) { return c == '\n' || c == '\r'; }, ' ');

    Section* found = named(sections_, section, &Section::name);
    if (!found) found = &sections_.emplace_back(Section{std::string(section), {}});
    std::vector<Line>& lines = found->lines;
    if (Line* line = named(lines, key, &Line::key)) {
        line->value = oneLine;
        return;
    }
    auto end = lines.end();
    while (end != lines.begin() && end[-1].key.empty() && end[-1].value.empty()) --end;
    lines.insert(end, {std::string(key), oneLine});
}

std::string IniFile::getExact(std::string_view section, std::string_view key) const {
    const std::string value = get(section, key);
    return isQuoted(value) ? value.substr(1, value.size() - 2) : value;
}

void IniFile::setExact(std::string_view section, std::string_view key, std::string_view value) {
    const bool plain = trimmed(value) == value && !isQuoted(value);
    set(section, key, plain ? std::string(value) : '"' + std::string(value) + '"');
}

void IniFile::setInt(std::string_view section, std::string_view key, int value) {
    set(section, key, std::to_string(value));
}

void IniFile::setDouble(std::string_view section, std::string_view key, double value) {
    char digits[32];
    set(section, key, {digits, std::to_chars(digits, std::end(digits), value).ptr});
}

}  // namespace os
