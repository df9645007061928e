/*
 * Builds an image container from an exported layout folder: the constructor reads "layers.xml"
 * through the parent container, and ParseLayerList turns each Layer element into an image record
 * with position, size, opacity, index and, for atlas layers, a region of the atlas. Every later
 * lookup goes back through the parent with the folder name prefixed to the requested path.
 * FindImage copies a record and points it either at the layer's own file in the parent or at this
 * container. Names that IsNameInsideFolder rejects are refused before the parent is asked.
 */
#include "Core/File/PsdFolder.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"

#include <algorithm>
#include <cmath>
#include <tinyxml2.h>

namespace file
{
namespace
{
// Reads an integer attribute; a malformed number leaves the field as it was.
void ReadInt(const tinyxml2::XMLElement& e, const char* name, int32_t& field)
{
    // A missing attribute also leaves the field unchanged, so the value the record already had
    // stands.
    int value = 0;
    if (e.QueryIntAttribute(name, &value) == tinyxml2::XML_SUCCESS)
        field = value;
}

// Reads a real attribute; a malformed, infinite or NaN value leaves the field as it was (logged).
void ReadFloat(const tinyxml2::XMLElement& e, const char* name, float& field, WStringView file)
{
    float value = 0;
    if (e.QueryFloatAttribute(name, &value) != tinyxml2::XML_SUCCESS)
        return;
    // A successful parse can still give an infinite or NaN value; refusing it keeps the default
    // bound (0 or 1) that the caller set.
    if (!std::isfinite(value))
    {
        VN_LOG(u"%s:%d: %s is not a finite number; ignored\n", file, e.GetLineNum(), name);
        return;
    }
    field = value;
}
} // namespace

PsdFolder::PsdFolder(WString name, Container* parent) : ImageContainer(std::move(name), parent)
{
    // Without a parent there is nowhere to read the list from, so the folder stays empty.
    if (!mParent)
        return;
    // The list is looked up in the parent under "<folder name>/layers.xml".
    auto info = mParent->GetFileInfo(mName + u"/layers.xml");
    auto stream = info ? info->Open() : nullptr;
    if (!stream)
    {
        VN_LOG(u"Layout folder '%s' has no layers.xml\n", mName);
        return;
    }
    std::vector<uint8_t> bytes = stream->ReadAll();
    if (!ParseLayerList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        VN_LOG(u"Layout folder '%s': malformed layers.xml, the layout stays empty\n", mName);
}

bool PsdFolder::ParseLayerList(std::string_view xml)
{
    // Records are dropped first, so a failed parse leaves none and a second call replaces the list
    // instead of appending to it.
    ClearRecords();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        return false;
    // Any root element other than "Layers" counts as malformed.
    const tinyxml2::XMLElement* root = doc.FirstChildElement("Layers");
    if (!root)
        return false;
    const WString path = GetPath();
    const WString listName = mName + u"/layers.xml";
    for (const auto* e = root->FirstChildElement("Layer"); e; e = e->NextSiblingElement("Layer"))
    {
        const char* name = e->Attribute("name");
        // Named layers after the first unnamed one are never read.
        if (!name)
            break; // the list ends at the first unnamed layer
        auto record = std::make_unique<base::ImageInfo>();
        record->name = base::FromUtf8(name);
        // A layout names files inside its own folder only.
        if (!IsNameInsideFolder(record->name) ||
            (e->Attribute("atlas") && !IsNameInsideFolder(base::FromUtf8(e->Attribute("atlas")))))
        {
            VN_LOG(u"%s:%d: layer '%s' names a file outside the layout folder; skipped\n", listName,
                   e->GetLineNum(), record->name);
            // Unlike an unnamed layer, a refused name only skips this layer; the loop goes on with
            // the next one.
            continue;
        }
        ReadInt(*e, "x", record->x);
        ReadInt(*e, "y", record->y);
        ReadInt(*e, "width", record->width);
        ReadInt(*e, "height", record->height);
        ReadInt(*e, "opacity", record->opacity);
        // Negative sizes become 0 and opacity is held to 0..255, so opacity 300 becomes 255 and -5
        // becomes 0; the index is not clamped.
        record->width = std::max(record->width, 0);
        record->height = std::max(record->height, 0);
        record->opacity = std::clamp(record->opacity, 0, 255);
        ReadInt(*e, "ind", record->index);
        // Marker layers only place texts and widgets; they have no pixels in either layout form.
        record->isImage =
            record->name.find(u"|box") == WString::npos && record->name.find(u"|center") == WString::npos;
        if (const char* atlas = e->Attribute("atlas"))
        {
            // These defaults cover the whole atlas, so a layer that gives no tu/tv attributes maps
            // to the region 0..1 in both directions.
            float tu1 = 0, tv1 = 0, tu2 = 1, tv2 = 1;
            ReadFloat(*e, "tu1", tu1, listName);
            ReadFloat(*e, "tv1", tv1, listName);
            ReadFloat(*e, "tu2", tu2, listName);
            ReadFloat(*e, "tv2", tv2, listName);
            record->inAtlas = true;
            record->atlasPath = path + base::FromUtf8(atlas);
            // Atlas v runs from the bottom; regions are kept with the origin at the top.
            record->u = tu1;
            // Example: tv1 = 0.6 and tv2 = 0.9 give v = 0.1 and dv = 0.3; tu1 = 0.25 and tu2 = 0.5
            // give u = 0.25 and du = 0.25.
            record->v = 1.0f - tv2;
            record->du = tu2 - tu1;
            record->dv = tv2 - tv1;
        }
        // Records are added in document order.
        AddRecord(std::move(record));
    }
    return true;
}

std::unique_ptr<base::Stream> PsdFolder::OpenStream(WStringView name)
{
    // A refused name gives null without the parent being asked.
    if (!mParent || !IsNameInsideFolder(name))
        return nullptr;
    auto info = mParent->GetFileInfo(mName + u"/" + WString(name));
    return info ? info->Open() : nullptr;
}

std::unique_ptr<ImageFileInfo> PsdFolder::FindImage(WStringView name, const WString* extensions,
                                                    int32_t extensionCount, int32_t* foundIndex)
{
    // The layer must be listed in layers.xml; a file that exists but has no record is not found.
    const base::ImageInfo* record = GetImageInfo(name);
    if (!record)
        return nullptr;
    auto out = std::make_unique<ImageFileInfo>();
    // Only the ImageInfo part is copied; the location fields are filled below.
    static_cast<base::ImageInfo&>(*out) = *record;
    // Atlas layers, calls with no extensions and folders with no parent skip the file lookup and
    // fall through to the in-container address.
    if (!record->inAtlas && extensionCount > 0 && mParent)
    {
        // The layer's own image file, found in the parent with the first extension that exists.
        auto file =
            mParent->GetFileInfo(mName + u"/" + WString(name), extensions, extensionCount, foundIndex);
        // A layer whose file exists under none of the extensions gives null, although its record
        // exists.
        if (!file)
            return nullptr;
        out->mName = file->mName;
        out->mPath = file->mPath;
        out->mContainer = file->mContainer;
        out->mInArchive = file->mInArchive;
        return out;
    }
    // The image is addressed by its layer name inside this container, so opening it comes back to
    // OpenStream.
    out->mName = WString(name);
    out->mPath = WString(name);
    out->mContainer = this;
    out->mInArchive = false;
    return out;
}

bool PsdFolder::FileExists(WStringView path, const WString*, int32_t, int32_t*)
{
    // The extension arguments are ignored: the path must match a file exactly.
    return mParent && IsNameInsideFolder(path) && mParent->FileExists(mName + u"/" + WString(path));
}
} // namespace file
