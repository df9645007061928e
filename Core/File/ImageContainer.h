#pragma once
// A layout: a named set of image layers (groups written into the names as paths). Two forms give the
// same answers: an exported folder with "layers.xml" (PsdFolder) and a PSD document (PsdFile).

#include "Core/Base/ImageInfo.h"
#include "Core/File/Container.h"

#include <map>
#include <memory>
#include <vector>

namespace file
{
// A container's answer to an image lookup: the file and the layer's description.
class ImageFileInfo : public FileInfo, public base::ImageInfo
{
};

class ImageContainer : public Container
{
public:
    ImageContainer(WString name, Container* parent) : mName(std::move(name)), mParent(parent) {}

    // Container: lookups and opens are answered from the layer records.
    std::unique_ptr<FileInfo> GetFileInfo(WStringView path, const WString* extensions = nullptr,
                                          int32_t extensionCount = 0, int32_t* foundIndex = nullptr) override;
    std::unique_ptr<base::Stream> OpenFile(WStringView path) override { return OpenStream(path); }
    WString GetRootPath() const override { return GetPath(); }
    VNResultEnum ListFiles(WStringView, std::vector<WString>&, bool, bool) override { return VN_FAIL; }
    VNResultEnum ListFolders(WStringView, std::vector<WString>&, bool) override { return VN_FAIL; }
    bool FileExists(WStringView path, const WString* extensions = nullptr, int32_t extensionCount = 0,
                    int32_t* foundIndex = nullptr) override;
    bool FolderExists(WStringView) override { return false; }
    VNResultEnum ListFilesIn(WStringView, std::vector<WString>&, bool, bool) override { return VN_FAIL; }
    VNResultEnum ListFoldersIn(WStringView, std::vector<WString>&, bool) override { return VN_FAIL; }
    bool FileExistsIn(WStringView, const WString*, int32_t, int32_t*) override { return false; }
    bool FolderExistsIn(WStringView) override { return false; }

    virtual std::unique_ptr<base::Stream> OpenStream(WStringView name) = 0;
    // The parent's path, this container's name, then '/'.
    virtual WString GetPath() const;
    virtual std::unique_ptr<ImageFileInfo> FindImage(WStringView name, const WString* extensions,
                                                     int32_t extensionCount, int32_t* foundIndex) = 0;
    virtual const base::ImageInfo* GetImageInfo(WStringView name) const;
    virtual const base::ImageInfo* GetLayer(int32_t i) const;
    virtual int32_t GetLayerCount() const { return static_cast<int32_t>(mLayers.size()); }
    // Group queries work on the layer records, so both layout forms answer them alike.
    virtual void ListLayers(WStringView prefix, bool recursive, std::vector<WString>& names,
                            bool stripPrefix) const;
    virtual void ListGroups(WStringView prefix, std::vector<WString>& names, bool stripPrefix) const;
    virtual bool HasLayer(WStringView name) const; // the name is lower-cased first
    virtual bool HasGroup(WStringView prefix) const;

    const WString& GetName() const { return mName; }
    Container* GetParent() const { return mParent; }

protected:
    void AddRecord(std::unique_ptr<base::ImageInfo> record);
    void ClearRecords();

    WString mName;
    Container* mParent; // not owned
    std::map<WString, base::ImageInfo*, std::less<>> mByName;
    std::vector<std::unique_ptr<base::ImageInfo>> mLayers; // layout order
};

// Opens the layout `name` from `container`: a folder of that name wins, then name + ".psd", then the
// bare name as a PSD document. Null when none exists. The caller owns the result.
std::unique_ptr<ImageContainer> OpenImageContainer(Container& container, WStringView name);

// Group prefix as layouts compare it: '\' to '/', exactly one trailing '/', lower case.
WString NormalizeLayerPrefix(WStringView prefix);
} // namespace file
