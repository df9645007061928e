/*
 * Writes a layout's layer list as XML through tinyxml2's XMLPrinter, one Layer element per record
 * in the order added. Atlas attributes are written only for records that name an atlas, with
 * floats in shortest round-trip form so that the output depends only on the records.
 * SetAtlasRegion converts a top-left pixel rectangle into those coordinates.
 */
#include "Core/File/LayerListWriter.h"

#include <charconv>
#include <cstdio>
#include <tinyxml2.h>

namespace file
{
namespace
{
// The shortest text that reads back as the same float.
std::string FloatText(float value)
{
    char buffer[32];
    // With no format argument, to_chars writes the shortest round-trip text, e.g. 0.1f gives
    // "0.1"; 32 characters is enough for any float.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
} // namespace

void LayerRecord::SetAtlasRegion(std::string atlasName, int px, int py, int pw, int ph, int atlasWidth,
                                 int atlasHeight)
{
    atlas = std::move(atlasName);
    // A size of zero or less is treated as 1, which avoids dividing by zero; the coordinates are
    // then raw pixel values.
    const float w = static_cast<float>(atlasWidth > 0 ? atlasWidth : 1);
    const float h = static_cast<float>(atlasHeight > 0 ? atlasHeight : 1);
    // Atlas 256x128, region (64, 32, 64, 32): tu1 = 0.25, tu2 = 0.5, tv2 = 1 - 32/128 = 0.75, tv1
    // = 1 - 64/128 = 0.5.
    tu1 = static_cast<float>(px) / w;
    tu2 = static_cast<float>(px + pw) / w;
    // v runs from the bottom of the atlas: the region's top edge is the larger value.
    tv2 = 1.0f - static_cast<float>(py) / h;
    tv1 = 1.0f - static_cast<float>(py + ph) / h;
}

std::string LayerListWriter::ToXml() const
{
    tinyxml2::XMLPrinter printer;
    // The header is written without a byte-order mark but with an XML declaration.
    printer.PushHeader(false, true);
    printer.OpenElement("Layers");
    for (const LayerRecord& r : mRecords)
    {
        printer.OpenElement("Layer");
        printer.PushAttribute("name", r.name.c_str());
        printer.PushAttribute("x", r.x);
        printer.PushAttribute("y", r.y);
        printer.PushAttribute("width", r.width);
        printer.PushAttribute("height", r.height);
        printer.PushAttribute("opacity", r.opacity);
        printer.PushAttribute("ind", r.index);
        if (!r.atlas.empty())
        {
            printer.PushAttribute("atlas", r.atlas.c_str());
            printer.PushAttribute("tu1", FloatText(r.tu1).c_str());
            printer.PushAttribute("tv1", FloatText(r.tv1).c_str());
            printer.PushAttribute("tu2", FloatText(r.tu2).c_str());
            printer.PushAttribute("tv2", FloatText(r.tv2).c_str());
        }
        printer.CloseElement();
    }
    printer.CloseElement();
    // CStrSize counts the terminating null, so one is subtracted.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

bool LayerListWriter::Save(const std::string& path) const
{
    const std::string xml = ToXml();
    // Binary mode writes the bytes unchanged; an existing file is truncated.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(xml.data(), 1, xml.size(), f) == xml.size();
    // The file is closed even after a short write, and an error on close also makes the call fail.
    return std::fclose(f) == 0 && ok;
}
} // namespace file
