/*
 * Provides the behaviour shared by both layout forms, built on records that subclasses add with
 * AddRecord. mLayers owns the records in layout order, and mByName points into them by name for
 * lookups. Layer and group queries read only these records, while the folder-style Container
 * operations fail or report nothing. OpenImageContainer decides which form to open from what the
 * parent container holds.
 */
#include "Core/File/ImageContainer.h"

#include "Core/File/Path.h"
#include "Core/File/PsdFile.h"
#include "Core/File/PsdFolder.h"

#include <set>

namespace file
{
namespace
{
bool StartsWith(WStringView text, WStringView prefix)
{
    // substr clamps to the text's length, so a shorter text compares unequal, and an empty prefix
    // matches every name.
    return text.substr(0, prefix.size()) == prefix;
}
} // namespace

std::unique_ptr<FileInfo> ImageContainer::GetFileInfo(WStringView path, const WString* extensions,
                                                      int32_t extensionCount, int32_t* foundIndex)
{
    // FindImage returns an ImageFileInfo, which is also a FileInfo, so the pointer converts.
    return FindImage(path, extensions, extensionCount, foundIndex);
}

bool ImageContainer::FileExists(WStringView path, const WString*, int32_t, int32_t*)
{
    // Suffixes are ignored here: only an exact record name counts, and `foundIndex` is not
    // written.
    return GetImageInfo(path) != nullptr;
}

WString ImageContainer::GetPath() const
{
    // With no parent the path is the name alone, e.g. "ui/menu" gives "ui/menu/".
    WString parent = mParent ? mParent->GetRootPath() : WString();
    return parent + mName + u"/";
}

const base::ImageInfo* ImageContainer::GetImageInfo(WStringView name) const
{
    // The std::less<> comparator lets a WStringView search the map without building a WString.
    auto it = mByName.find(name);
    return it == mByName.end() ? nullptr : it->second;
}

const base::ImageInfo* ImageContainer::GetLayer(int32_t i) const
{
    if (i < 0 || static_cast<size_t>(i) >= mLayers.size())
        return nullptr;
    return mLayers[static_cast<size_t>(i)].get();
}

void ImageContainer::AddRecord(std::unique_ptr<base::ImageInfo> record)
{
    // A repeated name keeps the first record for lookups; both stay in layout order.
    mByName.emplace(record->name, record.get());
    // get() is taken before the move, and the map's pointer stays valid for as long as mLayers
    // owns the record.
    mLayers.push_back(std::move(record));
}

void ImageContainer::ClearRecords()
{
    // Both are cleared together, so mByName never points at a freed record.
    mByName.clear();
    mLayers.clear();
}

void ImageContainer::ListLayers(WStringView prefix, bool recursive, std::vector<WString>& names,
                                bool stripPrefix) const
{
    // The prefix is lower-cased, but record names are compared as they are stored.
    const WString p = NormalizeLayerPrefix(prefix);
    for (const auto& record : mLayers)
    {
        WStringView n = record->name;
        if (!StartsWith(n, p))
            continue;
        WStringView rest = n.substr(p.size());
        // Non-recursive listing keeps only direct children: with prefix "menu/", "menu/ok" is kept
        // and "menu/sub/ok" is skipped.
        if (!recursive && rest.find(u'/') != WStringView::npos)
            continue;
        names.emplace_back(stripPrefix ? rest : n);
    }
}

void ImageContainer::ListGroups(WStringView prefix, std::vector<WString>& names, bool stripPrefix) const
{
    const WString p = NormalizeLayerPrefix(prefix);
    std::set<WString> seen;
    // Iterating the map yields groups in name order, and names repeated in mLayers are seen only
    // once.
    for (const auto& [name, record] : mByName)
    {
        WStringView n = name;
        if (!StartsWith(n, p))
            continue;
        size_t slash = n.find(u'/', p.size());
        if (slash == WStringView::npos)
            continue;
        // For "menu/sub/ok" under "menu/", the group is "sub" when stripped and "menu/sub" when
        // not; `seen` drops repeats.
        WString group(stripPrefix ? n.substr(p.size(), slash - p.size()) : n.substr(0, slash));
        if (seen.insert(group).second)
            names.push_back(std::move(group));
    }
}

bool ImageContainer::HasLayer(WStringView name) const
{
    WString lower(name);
    // Only ASCII letters are lowered.
    for (WChar& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<WChar>(c - u'A' + u'a');
    return GetImageInfo(lower) != nullptr;
}

bool ImageContainer::HasGroup(WStringView prefix) const
{
    const WString p = NormalizeLayerPrefix(prefix);
    for (const auto& [name, record] : mByName)
        if (StartsWith(name, p) && name.find(u'/', p.size()) != WString::npos)
            return true;
    return false;
}

WString NormalizeLayerPrefix(WStringView prefix)
{
    WString out = NormalizeFolder(prefix);
    for (WChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<WChar>(c - u'A' + u'a');
    return out;
}

std::unique_ptr<ImageContainer> OpenImageContainer(Container& container, WStringView name)
{
    // The folder is checked first, so it wins even when a PSD of the same name exists.
    if (container.FolderExists(name))
        return std::make_unique<PsdFolder>(WString(name), &container);
    static const WString kSuffixes[] = {u".psd", u""};
    int32_t index = -1;
    auto info = container.GetFileInfo(name, kSuffixes, 2, &index);
    if (!info)
        return nullptr;
    auto psd = std::make_unique<PsdFile>(WString(name), &container);
    // A document that exists but fails to load also gives null.
    if (!psd->Load(*info))
        return nullptr;
    return psd;
}
} // namespace file
