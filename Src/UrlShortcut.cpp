/*
 * Reads desktop shortcut text and opens the web address it names. AddressOf walks the text line by
 * line and takes the first "URL" key it finds. It accepts the value only as an http or https
 * address without blanks or control bytes, and only if ReservedHost does not match its host.
 * NamesAddress and OpenShortcut both go through the file manager to check the file exists, read
 * it, and run the same test, so both accept exactly the same files. OpenShortcut then passes the
 * address to SDL_OpenURL and logs each kind of refusal.
 */
#include "UrlShortcut.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Archiver.h" // Container.h needs it complete
#include "Core/File/Container.h"
#include "Core/File/FileManager.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>

namespace url
{
namespace
{
std::string_view Trim(std::string_view s)
{
    // Only spaces and tabs are stripped in front; at the end '\r' is stripped as well, so lines of
    // a file with CRLF endings compare like LF ones.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    // Characters are widened through unsigned char before tolower, so bytes above 0x7F do not
    // reach tolower as negative values.
    return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(),
                                                   [](char a, char b) {
                                                       return std::tolower(static_cast<unsigned char>(a)) ==
                                                              std::tolower(static_cast<unsigned char>(b));
                                                   });
}
bool EndsWithNoCase(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && StartsWithNoCase(s.substr(s.size() - suffix.size()), suffix);
}

// Host names that exist for examples and tests only: they never reach a real page.
bool ReservedHost(std::string_view address)
{
    address.remove_prefix(address.find("://") + 3);
    std::string_view host = address.substr(0, address.find_first_of("/:?#"));
    if (const size_t at = host.rfind('@'); at != std::string_view::npos)
        host.remove_prefix(at + 1);
    while (!host.empty() && host.back() == '.')
        host.remove_suffix(1);
    if (host.empty())
        return true;
    // A name of the same length must match exactly, and a longer host must end in "." plus the
    // name. So "a.test" is reserved, but "notexample.com" is not.
    for (std::string_view name :
         {"localhost", "example", "example.com", "example.net", "example.org", "invalid", "test"})
        if (host.size() == name.size() ? StartsWithNoCase(host, name)
                                       : EndsWithNoCase(host, "." + std::string(name)))
            return true;
    return false;
}
} // namespace

std::optional<std::string> AddressOf(std::string_view text)
{
    // The bound is <= so that a last line without '\n' is still read; empty text is read as one
    // empty line.
    for (size_t start = 0; start <= text.size();)
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string_view key = Trim(line.substr(0, equals));
        // Only the first URL line decides: a refused address returns none at once rather than
        // letting a later URL line be tried.
        if (key.size() != 3 || !StartsWithNoCase(key, "URL"))
            continue;
        std::string_view address = Trim(line.substr(equals + 1));
        const bool web = StartsWithNoCase(address, "https://") || StartsWithNoCase(address, "http://");
        // Bytes from 0x80 upwards pass, so UTF-8 host or path characters are kept.
        const bool plain =
            std::none_of(address.begin(), address.end(),
                         [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
        if (!web || !plain || address.size() <= std::string_view("https://").size() || ReservedHost(address))
            return std::nullopt;
        return std::string(address);
    }
    return std::nullopt;
}

bool NamesAddress(WStringView file)
{
    return file::FileManager::Instance().FileExists(file) && AddressOf(file::ReadTextFile(file)).has_value();
}

bool OpenShortcut(WStringView file)
{
    // The file manager's existence check comes first, so a missing file is logged as missing
    // rather than as naming no address.
    if (!file::FileManager::Instance().FileExists(file))
    {
        VN_LOG(u"Shortcut '%s' is missing; nothing opened\n", WString(file));
        return false;
    }
    std::optional<std::string> address = AddressOf(file::ReadTextFile(file));
    if (!address)
    {
        VN_LOG(u"Shortcut '%s' names no web address; nothing opened\n", WString(file));
        return false;
    }
    // SDL_OpenURL returns 0 on success; otherwise SDL_GetError holds the reason, which is logged
    // with the address.
    if (SDL_OpenURL(address->c_str()) != 0)
    {
        VN_LOG(u"Cannot open '%s': %s\n", base::FromUtf8(*address), base::FromUtf8(SDL_GetError()));
        return false;
    }
    return true;
}
} // namespace url
