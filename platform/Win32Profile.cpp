/*
 * Reads and writes INI files for the three profile calls, without a cache: a call that needs the
 * file reads it anew. parse splits the bytes into lines, findSection gives a section's range, and
 * findKey searches that range for an entry. The two getters turn the entry's value into a number
 * or wide text, while the writer edits the list of lines and has writeProfile put all of it back.
 * Lines are held as raw text, so the ones not edited, comments included, keep their bytes apart
 * from the line end.
 */
#include "Win32Internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Private profile (INI) files as Windows treats them: section and key names
// ignore letter case, ";" starts a comment line, blanks around names and values
// do not count, the first section of a name wins, and writing rewrites the whole
// file with CR LF line ends. Names and values are UTF-8 in the file; bytes we
// do not understand are kept as they are.

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Folds only A to Z, byte by byte: "Size" equals "SIZE", but letters outside ASCII have to match
// exactly.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

struct ProfileFile {
    bool hasByteOrderMark = false;
    std::vector<std::string> lines;
};

// No value means the file could not be opened; an empty file gives an empty string. Binary mode
// leaves the CR bytes in, and parse strips them.
std::optional<std::string> readWholeFile(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string content;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, count);
    std::fclose(file);
    return content;
}

ProfileFile parse(std::string_view content)
{
    ProfileFile profile;
    // The mark has to come off, or a header on the first line would not begin with "[" and its
    // section would not be found.
    if (content.substr(0, byteOrderMark.size()) == byteOrderMark) {
        profile.hasByteOrderMark = true;
        content.remove_prefix(byteOrderMark.size());
    }
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        profile.lines.emplace_back(line);
        // Text after the last line feed is a line of its own only when there is some: "a\r\nb\r\n"
        // and "a\r\nb" both give "a" and "b".
        if (end == std::string_view::npos)
            break;
        content.remove_prefix(end + 1);
    }
    return profile;
}

// The name between the brackets, or nothing when the line is no header: "[ Main ] x" gives "Main".
// Without a "]" the rest of the line is the name. The view points into the caller's line and lives
// no longer than that.
std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trimmed(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    return trimmed(line.substr(0, line.find(']')));
}

// The key of an entry line; a line without "=" is a key without value.
std::optional<std::string_view> keyName(std::string_view line)
{
    line = trimmed(line);
    if (line.empty() || line.front() == ';' || line.front() == '[')
        return std::nullopt;
    const std::string_view key = trimmed(line.substr(0, line.find('=')));
    // A line such as "=5" has no name to be found by.
    if (key.empty())
        return std::nullopt;
    return key;
}

// The text after the first "=", so that later ones belong to the value: "a = b=c" gives "b=c".
std::string_view entryValue(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    std::string_view value = trimmed(line.substr(equals + 1));
    // One matching pair of quotes is taken off after the trimming, so blanks inside it survive.
    // The size test keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

struct SectionRange {
    std::size_t header;
    std::size_t end; // first line after the section
};

std::optional<SectionRange> findSection(const ProfileFile &profile, std::string_view section)
{
    for (std::size_t i = 0; i < profile.lines.size(); ++i) {
        const auto name = sectionName(profile.lines[i]);
        if (!name || !sameName(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < profile.lines.size() && !sectionName(profile.lines[end]))
            ++end;
        return SectionRange { i, end };
    }
    return std::nullopt;
}

constexpr std::size_t noLine = std::string::npos;

// A missing section counts as a missing key, so callers may pass on the answer of findSection
// untested. Of repeated keys the first one wins.
std::size_t findKey(
    const ProfileFile &profile, const std::optional<SectionRange> &range, std::string_view key)
{
    if (!range)
        return noLine;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const auto name = keyName(profile.lines[i]);
        if (name && sameName(*name, key))
            return i;
    }
    return noLine;
}

// Windows reads the leading integer of the text: blanks, a sign, decimal or
// "0x" hexadecimal digits; whatever follows is ignored, no digits give 0.
UINT leadingInteger(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    UINT base = 10;
    // More than two characters are required, so a bare "0x" is read as decimal and gives 0.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    UINT value = 0;
    for (char c : text) {
        UINT digit;
        if (c >= '0' && c <= '9')
            digit = UINT(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = UINT(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = UINT(c - 'A' + 10);
        else
            break;
        // "0x1F" gives 1 * 16 + 15 = 31, and "12px" stops at 12. Too many digits wrap modulo 2^32,
        // which is well defined for unsigned values.
        value = value * base + digit;
    }
    // "-5" gives 4294967291, which a caller that casts to INT sees as -5.
    return negative ? 0u - value : value;
}

// Bytes that are no UTF-8 become U+FFFD.
std::wstring wideFromUtf8(std::string_view text)
{
    std::wstring result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte tell the length of the sequence; 0 marks a byte that
        // cannot begin one, such as a stray continuation byte.
        const std::size_t length = lead < 0x80 ? 1
            : (lead >> 5) == 0x6               ? 2
            : (lead >> 4) == 0xE               ? 3
            : (lead >> 3) == 0x1E              ? 4
                                               : 0;
        // The mask keeps the payload bits of the lead byte. For C3 A9 it is 0x7F >> 2 = 0x1F,
        // which leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        // The length test keeps a sequence cut off at the end of the text from being read past it.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            result += L'\uFFFD';
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still read.
            ++i;
            continue;
        }
        result += static_cast<wchar_t>(code);
        i += length;
    }
    return result;
}

bool writeProfile(const std::string &path, const ProfileFile &profile)
{
    std::string content;
    if (profile.hasByteOrderMark)
        content += byteOrderMark;
    for (const std::string &line : profile.lines) {
        content += line;
        content += "\r\n";
    }
    // Opening with "wb" empties the file at once, so the whole content is put together before
    // this.
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // fclose stands first so that the file is closed after a short write too. It flushes what is
    // still buffered, so its failure counts as a failed write.
    return std::fclose(file) == 0 && written;
}

} // namespace

extern "C" {

UINT WINAPI GetPrivateProfileIntW(
    LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName)
{
    const UINT fallback = static_cast<UINT>(nDefault);
    if (!lpAppName || !lpKeyName || !lpFileName)
        return fallback;
    const auto content = readWholeFile(QuenfoldWin32::localPath(lpFileName));
    if (!content)
        return fallback;
    const ProfileFile profile = parse(*content);
    const auto section = findSection(profile, QuenfoldWin32::toUtf8(lpAppName));
    if (!section)
        return fallback;
    const std::size_t line = findKey(profile, section, QuenfoldWin32::toUtf8(lpKeyName));
    if (line == noLine)
        return fallback;
    const std::string_view value = entryValue(profile.lines[line]);
    // An empty value answers the default, whereas text without digits gives 0.
    return value.empty() ? fallback : leadingInteger(value);
}

// One entry's value, the default when the file, section or key is missing; cut
// to the buffer as Windows does. The forms that list names (a null section or
// key) are not needed and answer the default.
DWORD WINAPI GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault,
    LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName)
{
    if (!lpReturnedString || nSize == 0)
        return 0;
    std::wstring value = lpDefault ? std::wstring(lpDefault) : std::wstring();
    if (lpAppName && lpKeyName && lpFileName) {
        if (const auto content = readWholeFile(QuenfoldWin32::localPath(lpFileName))) {
            const ProfileFile profile = parse(*content);
            const auto section = findSection(profile, QuenfoldWin32::toUtf8(lpAppName));
            const std::size_t line = findKey(profile, section, QuenfoldWin32::toUtf8(lpKeyName));
            // A key that is there with an empty value gives an empty string, not the default.
            if (line != noLine)
                value = wideFromUtf8(entryValue(profile.lines[line]));
        }
    }
    // One place is kept for the NUL: with nSize 5, "format" comes back as "form" and the answer is
    // 4.
    const std::size_t count = std::min<std::size_t>(value.size(), nSize - 1);
    std::copy(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(count), lpReturnedString);
    lpReturnedString[count] = L'\0';
    return static_cast<DWORD>(count);
}

// A null key removes the whole section, a null value the entry. The file is
// created when something has to be written; its directory is not.
BOOL WINAPI WritePrivateProfileStringW(
    LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName)
{
    if (!lpAppName || !lpFileName)
        return FALSE;
    const std::string path = QuenfoldWin32::localPath(lpFileName);
    // A file that cannot be opened counts as one without lines, which lets the first write to a
    // new path go the same way as later ones.
    ProfileFile profile = parse(readWholeFile(path).value_or(std::string()));
    const std::string section = QuenfoldWin32::toUtf8(lpAppName);
    const auto range = findSection(profile, section);

    if (!lpKeyName) {
        // Removing what is not there succeeds without touching the file; the same holds for a
        // missing key below.
        if (!range)
            return TRUE;
        // Comments and blank lines up to the next header go with the section.
        profile.lines.erase(
            profile.lines.begin() + range->header, profile.lines.begin() + range->end);
        return writeProfile(path, profile) ? TRUE : FALSE;
    }

    const std::string key = QuenfoldWin32::toUtf8(lpKeyName);
    const std::size_t line = findKey(profile, range, key);
    if (!lpString) {
        if (line == noLine)
            return TRUE;
        profile.lines.erase(profile.lines.begin() + static_cast<std::ptrdiff_t>(line));
        return writeProfile(path, profile) ? TRUE : FALSE;
    }

    const std::string value = QuenfoldWin32::toUtf8(lpString);
    if (line != noLine) {
        // The entry keeps its own spelling of the key.
        profile.lines[line] = std::string(*keyName(profile.lines[line])) + '=' + value;
    } else if (range) {
        std::size_t insertAt = range->end;
        while (insertAt > range->header + 1 && trimmed(profile.lines[insertAt - 1]).empty())
            --insertAt;
        profile.lines.insert(profile.lines.begin() + insertAt, key + '=' + value);
    } else {
        profile.lines.push_back('[' + section + ']');
        profile.lines.push_back(key + '=' + value);
    }
    return writeProfile(path, profile) ? TRUE : FALSE;
}

} // extern "C"
