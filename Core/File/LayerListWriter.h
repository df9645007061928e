#pragma once
// Writes a layout folder's "layers.xml": the one place, beside the reader, that knows the format.

#include <string>
#include <vector>

namespace file
{
// One layer as the list stores it. A layer in an atlas names the atlas file (relative to the folder)
// and its region in texture coordinates with v measured from the bottom, as the reader expects.
struct LayerRecord
{
    std::string name; // UTF-8, groups joined by '/'
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int opacity = 255;
    int index = 0;
    std::string atlas; // empty: not in an atlas
    float tu1 = 0.0f;
    float tv1 = 0.0f;
    float tu2 = 1.0f;
    float tv2 = 1.0f;

    // Places the layer at the pixel rectangle (px, py, pw, ph), top-left origin, of an atlas image of
    // atlasWidth x atlasHeight pixels.
    void SetAtlasRegion(std::string atlasName, int px, int py, int pw, int ph, int atlasWidth,
                        int atlasHeight);
};

class LayerListWriter
{
public:
    // Appends a layer; layers are written in the order added (the layout order).
    void Add(LayerRecord record) { mRecords.push_back(std::move(record)); }
    const std::vector<LayerRecord>& Records() const { return mRecords; }

    // The whole document. Numbers are written so that they read back exactly; the bytes depend only on
    // the records.
    std::string ToXml() const;
    // Writes ToXml() to `path` (UTF-8 file name); false when the file cannot be written.
    bool Save(const std::string& path) const;

private:
    std::vector<LayerRecord> mRecords;
};
} // namespace file
