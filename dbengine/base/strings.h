#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/os/code_page.h"

// Field values and expressions are single-byte text in the ANSI code page; file names and messages are UTF-8.

namespace dbengine {

/// These drop blanks and control characters, and return a part of their argument.
constexpr std::string_view trimLeft(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    return text;
}
constexpr std::string_view trimRight(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}
constexpr std::string_view trim(std::string_view text) { return trimLeft(trimRight(text)); }

inline std::string LTrim(std::string_view text) { return std::string(trimLeft(text)); }
inline std::string RTrim(std::string_view text) { return std::string(trimRight(text)); }
inline std::string LTrimStr(std::string_view text) { return LTrim(text); }
inline std::string RTrimStr(std::string_view text) { return RTrim(text); }
inline std::string AllTrim(std::string_view text) { return std::string(trim(text)); }

/// Case by the rules of the ANSI code page.
char UpCaseChar(char c);
char LoCaseChar(char c);
std::string UpperStr(std::string_view text);
/// True when the first character is a letter.
bool IsAlphaStr(std::string_view text);

/// Turns only a to z into capitals, so it is safe on UTF-8.
std::string asciiUpper(std::string_view text);
constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
/// The first `count` characters of a UTF-8 text.
std::string firstCharacters(std::string_view text, std::size_t count);

/// The two conversions undo each other for every byte.
void ansiToOem(std::span<char> text);
void oemToAnsi(std::span<char> text);
std::string AnsiToOemStr(std::string_view text);
std::string OemToAnsiStr(std::string_view text);
/// For a value or an expression that goes into a message.
using os::ansiToUtf8;

/// How often `part` occurs in `text`, without overlaps.
int Occurs(std::string_view part, std::string_view text);
/// Position (from 1) of the n-th occurrence, counted from the end when `n` is negative; 0 when there is none.
int PosN(int n, std::string_view part, std::string_view text);
/// Position (from 1) of `part` in `text` regardless of case; 0 when absent.
int PosNoCase(std::string_view part, std::string_view text);

std::string Replicate(char c, int count);
inline std::string Spaces(int count) { return Replicate(' ', count); }
/// Neither cuts a longer text.
std::string PadRight(std::string_view text, int width);
std::string PadLeft(std::string_view text, int width);
inline std::string IIFStr(bool flag, std::string_view a, std::string_view b) { return std::string(flag ? a : b); }

/// Turns `text` into capitals, removes each occurrence of `keyword` (in capitals, such as " NOCASE") that does not
/// begin a longer word, and trims it. True when one was removed.
bool RemoveWord(std::string_view keyword, std::string& text);

/// Removes `keyword` (in capitals) from the end of `text`, in any case, and leaves the rest as it was typed: the
/// form of `RemoveWord` for a text that begins with a file name.
bool removeLastWord(std::string_view keyword, std::string& text);

}  // namespace dbengine
