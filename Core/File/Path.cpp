/*
 * Pure string helpers on engine paths, with no access to the file system; '/' and '\' are both
 * treated as separators throughout.
 */
#include "Core/File/Path.h"

namespace file
{
namespace
{
bool IsSeparator(WChar c)
{
    return c == u'/' || c == u'\\';
}

size_t LastSeparator(WStringView path)
{
    // This finds whichever separator comes last, so "a/b\c" splits before "c".
    return path.find_last_of(u"/\\");
}
} // namespace

WString GetFileName(WStringView path)
{
    size_t sep = LastSeparator(path);
    return WString(sep == WStringView::npos ? path : path.substr(sep + 1));
}

WString GetFileTitle(WStringView path)
{
    WString name = GetFileName(path);
    // The dot is searched for only in the file name, so "a.b/c" has no extension and ".cfg" has an
    // empty title.
    size_t dot = name.find_last_of(u'.');
    return dot == WString::npos ? name : name.substr(0, dot);
}

WString GetExtension(WStringView path)
{
    WString name = GetFileName(path);
    size_t dot = name.find_last_of(u'.');
    return dot == WString::npos ? WString() : name.substr(dot);
}

WString GetDirectory(WStringView path)
{
    size_t sep = LastSeparator(path);
    // "a/b.txt" gives "a/", and a name with no separator gives "".
    return sep == WStringView::npos ? WString() : WString(path.substr(0, sep + 1));
}

WString StripTrailingSeparators(WStringView path)
{
    while (!path.empty() && IsSeparator(path.back()))
        path.remove_suffix(1);
    return WString(path);
}

WString ToForwardSlashes(WStringView path)
{
    WString out(path);
    for (WChar& c : out)
        if (c == u'\\')
            c = u'/';
    return out;
}

WString NormalizeFolder(WStringView path)
{
    WString out = ToForwardSlashes(path);
    // For example, "a\b//" becomes "a/b/".
    while (!out.empty() && out.back() == u'/')
        out.pop_back();
    if (!out.empty())
        out.push_back(u'/');
    return out;
}

bool IsNameInsideFolder(WStringView name)
{
    // Any ':' is rejected, which covers drive forms such as "C:x".
    if (name.empty() || name.front() == u'/' || name.front() == u'\\' || name.find(u':') != WStringView::npos)
        return false;
    size_t start = 0;
    // `start <= size` also checks the final segment, even when it is empty; the loop ends once
    // `start` passes the end.
    while (start <= name.size())
    {
        size_t end = name.find_first_of(u"/\\", start);
        if (end == WStringView::npos)
            end = name.size();
        // Only a whole ".." segment is rejected; "...", "a.." and "." pass.
        if (name.substr(start, end - start) == u"..")
            return false;
        start = end + 1;
    }
    return true;
}

bool IsConfinedPath(WStringView path)
{
    // Unlike IsNameInsideFolder, an empty path is accepted here.
    return path.empty() || IsNameInsideFolder(path);
}
} // namespace file
