#pragma once
// A layout stored as a PSD document: 8-bit RGB with transparency, raw or RLE channels, layer groups,
// opacity and Unicode names. Anything else is refused with a log line.

#include "Core/File/ImageContainer.h"

namespace file
{
// One pixel layer of a PSD document, with its RGBA pixels.
class PsdFileLayer : public base::ImageInfo
{
public:
    std::vector<uint8_t> pixels; // width * height * 4 bytes, RGBA
};

// The layer records of a PSD document as its reader found them, bottom-most first.
struct PsdRecord
{
    enum Kind : uint8_t
    {
        Pixels,
        GroupStart,
        GroupEnd
    };
    Kind kind = Pixels;
    WString name;
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t opacity = 255;
    std::vector<uint8_t> rgba;
};

// Parses a whole PSD document; false with `error` set when it cannot be read.
bool ReadPsdRecords(const uint8_t* data, size_t size, std::vector<PsdRecord>& records, std::string& error);

class PsdFile : public ImageContainer
{
public:
    PsdFile(WString name, Container* parent) : ImageContainer(std::move(name), parent) {}

    // Reads the document behind `info`; false (logged) when it is missing or cannot be read.
    bool Load(const FileInfo& info);
    // Builds the layout from a document in memory.
    bool LoadFromMemory(const uint8_t* data, size_t size);

    std::unique_ptr<base::Stream> OpenStream(WStringView name) override;
    std::unique_ptr<ImageFileInfo> FindImage(WStringView name, const WString* extensions,
                                             int32_t extensionCount, int32_t* foundIndex) override;
};
} // namespace file
