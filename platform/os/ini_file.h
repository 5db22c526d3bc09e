#pragma once

#include "platform/os/replace.h"

namespace os {

/// An ini file in memory. Sections and keys are compared without regard to case; unknown keys, comments and the order
/// of lines are kept. Of two equal keys the first counts.
class IniFile {
public:
    IniFile() = default;
    static IniFile parse(std::string_view text);
    /// A file that doesn't exist is empty. Throws FileError for one that can't be read.
    static IniFile load(const Path& path);

    std::string text() const;
    /// Replaces the file safely. Throws FileError.
    void save(const Path& path, Readers readers = Readers::Unchanged) const;

    std::vector<std::string> sections() const;
    /// The keys of a section with their values, in file order.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;

    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    std::string get(std::string_view section, std::string_view key, std::string_view fallback = "") const;
    /// `fallback` also stands in for a value that is no number.
    int getInt(std::string_view section, std::string_view key, int fallback) const;
    double getDouble(std::string_view section, std::string_view key, double fallback) const;
    bool getBool(std::string_view section, std::string_view key, bool fallback) const;

    /// A value that `setExact` wrote, exactly as it was given.
    std::string getExact(std::string_view section, std::string_view key) const;

    /// Line breaks in `value` become blanks.
    void set(std::string_view section, std::string_view key, std::string_view value);
    void setInt(std::string_view section, std::string_view key, int value);
    void setDouble(std::string_view section, std::string_view key, double value);
    void setBool(std::string_view section, std::string_view key, bool value) { setInt(section, key, value); }
    /// Keeps blanks at either end, in double quotes, as Windows reads them; any other value is written as `set` does.
    void setExact(std::string_view section, std::string_view key, std::string_view value);

private:
    struct Line {
        std::string key;  ///< Empty for a comment or a blank line, whose text is `value`.
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };

    std::vector<Section> sections_{1};  ///< The first has no name: it holds what precedes any heading.
};

}  // namespace os
