#pragma once
// An exported layout folder: "layers.xml" lists the layers; their pixels are one file per layer or
// regions of shared atlas images.

#include "Core/File/ImageContainer.h"
#include "Core/File/Path.h"

namespace file
{
class PsdFolder : public ImageContainer
{
public:
    // Reads `name`/layers.xml through `parent`; a missing or malformed list leaves the folder empty.
    PsdFolder(WString name, Container* parent);

    std::unique_ptr<base::Stream> OpenStream(WStringView name) override;
    std::unique_ptr<ImageFileInfo> FindImage(WStringView name, const WString* extensions,
                                             int32_t extensionCount, int32_t* foundIndex) override;
    bool FileExists(WStringView path, const WString* extensions = nullptr, int32_t extensionCount = 0,
                    int32_t* foundIndex = nullptr) override;

    // Parses a "layers.xml" document into records; false (and no records) when it is malformed.
    bool ParseLayerList(std::string_view xml);
};
} // namespace file
