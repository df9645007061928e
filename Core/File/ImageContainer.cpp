#include "Core/File/ImageContainer.h"

#include "Core/File/Path.h"
#include "Core/File/PsdFile.h"
#include "Core/File/PsdFolder.h"

namespace file
{
std::unique_ptr<FileInfo> ImageContainer::GetFileInfo(WStringView path, const WString* extensions,
                                                      int32_t extensionCount, int32_t* foundIndex)
{
    return FindImage(path, extensions, extensionCount, foundIndex);
}

bool ImageContainer::FileExists(WStringView path, const WString*, int32_t, int32_t*)
{
    return GetImageInfo(path) != nullptr;
}

WString ImageContainer::GetPath() const
{
    WString parent = mParent ? mParent->GetRootPath() : WString();
    return parent + mName + u"/";
}

const base::ImageInfo* ImageContainer::GetImageInfo(WStringView name) const
{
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
    mLayers.push_back(std::move(record));
}

void ImageContainer::ClearRecords()
{
    mByName.clear();
    mLayers.clear();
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
    if (container.FolderExists(name))
        return std::make_unique<PsdFolder>(WString(name), &container);
    static const WString kSuffixes[] = {u".psd", u""};
    int32_t index = -1;
    auto info = container.GetFileInfo(name, kSuffixes, 2, &index);
    if (!info)
        return nullptr;
    auto psd = std::make_unique<PsdFile>(WString(name), &container);
    if (!psd->Load(*info))
        return nullptr;
    return psd;
}
} // namespace file
