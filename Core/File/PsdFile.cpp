/*
 * Parses the layer section of 8-bit RGB PSD documents into PsdRecords, then turns them into named
 * layout records of the PsdFile container. ReadPsdRecords walks the header and skips the
 * colour-mode and resource blocks. It then reads every layer record (rectangle, channel table,
 * opacity, name, and extra blocks giving a Unicode name or group markers). Before allocating
 * anything, it checks each pixel layer's channel lengths against the bytes left, then decodes raw
 * or PackBits channels into RGBA. LoadFromMemory walks the records from the top down, prefixes
 * names with the open groups and turns "|center" and "|box" layers into non-image markers.
 * OpenStream and FindImage then serve a layer's pixels by name.
 */
#include "Core/File/PsdFile.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"

#include <algorithm>
#include <cstring>

namespace file
{
namespace
{
// Big-endian reader that never reads past its end; a short read marks it failed.
class Reader
{
public:
    // The bytes are not copied, so the buffer must outlive the reader.
    Reader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    bool Ok() const { return mOk; }
    size_t Pos() const { return mPos; }
    // This never underflows, because every move keeps mPos at or below mSize.
    size_t Left() const { return mSize - mPos; }
    const uint8_t* Here() const { return mData + mPos; }

    // Takes a 64-bit count so a 32-bit length from the file is compared before any narrowing. A
    // refused skip leaves the position where it was.
    bool Skip(uint64_t n)
    {
        // Sets the failure, which sticks: once failed, every later call fails too.
        if (!mOk || n > Left())
            return mOk = false;
        mPos += static_cast<size_t>(n);
        return true;
    }
    bool Seek(size_t pos)
    {
        // Seeking to exactly mSize, the end, is allowed.
        if (!mOk || pos > mSize)
            return mOk = false;
        mPos = pos;
        return true;
    }
    // Reads big-endian, first byte most significant: bytes 00 01 02 03 read with U(4) give
    // 0x00010203. A failed read returns 0, so callers can run several reads and check Ok() once.
    uint32_t U(int bytes)
    {
        if (!mOk || static_cast<size_t>(bytes) > Left())
        {
            mOk = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | mData[mPos++];
        return v;
    }
    uint8_t U8() { return static_cast<uint8_t>(U(1)); }
    uint16_t U16() { return static_cast<uint16_t>(U(2)); }
    uint32_t U32() { return U(4); }
    int32_t I32() { return static_cast<int32_t>(U(4)); }
    int16_t I16() { return static_cast<int16_t>(U(2)); }
    // Always advances four bytes when they exist, and a mismatch returns false without failing the
    // reader, so a caller can seek back and try another tag.
    bool Tag(const char* four)
    {
        if (!mOk || Left() < 4)
            return mOk = false;
        bool same = std::memcmp(Here(), four, 4) == 0;
        mPos += 4;
        return same;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
    bool mOk = true;
};

// The length includes the two-byte compression field that ReadChannel reads first.
struct ChannelInfo
{
    int16_t id;
    uint32_t length;
};

struct RawRecord
{
    PsdRecord record;
    // The file stores the far edges; they are turned into width and height once the record is
    // read.
    int32_t bottom = 0, right = 0;
    std::vector<ChannelInfo> channels;
};

// Unpacks PackBits data into exactly `out.size()` bytes; false when the data runs short or overflows.
bool UnpackBits(const uint8_t* src, size_t srcSize, uint8_t* out, size_t outSize)
{
    size_t i = 0, o = 0;
    // Decoding stops exactly at outSize, so any source bytes left after that are ignored.
    while (o < outSize)
    {
        if (i >= srcSize)
            return false;
        // The header byte is signed. Values 0 to 127 copy n+1 literal bytes, -1 to -127 repeat the
        // next byte 1-n times, and -128 is skipped. For example, FE 07 writes 07 three times.
        int n = static_cast<int8_t>(src[i++]);
        if (n >= 0)
        {
            size_t count = static_cast<size_t>(n) + 1;
            if (i + count > srcSize || o + count > outSize)
                return false;
            std::memcpy(out + o, src + i, count);
            i += count;
            o += count;
        }
        else if (n != -128)
        {
            size_t count = static_cast<size_t>(1 - n);
            if (i >= srcSize || o + count > outSize)
                return false;
            std::memset(out + o, src[i++], count);
            o += count;
        }
    }
    return true;
}

// Decodes one channel of `width` x `height` into `plane`; the reader sits on the compression field.
bool ReadChannel(Reader& r, uint32_t length, int32_t width, int32_t height, std::vector<uint8_t>& plane,
                 std::string& error)
{
    // The start is remembered so the reader ends at exactly start+length. The raw and RLE paths
    // read through Here() or a separate reader and do not advance r.
    const size_t start = r.Pos();
    if (length < 2)
    {
        // An empty channel (groups, zero-size layers) has at most the compression field.
        return r.Skip(length);
    }
    const uint16_t compression = r.U16();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    plane.assign(pixels, 0);
    const size_t dataSize = length - 2;
    if (compression == 0)
    {
        // Bytes beyond width*height are ignored; the final seek steps over them.
        if (dataSize < pixels || r.Left() < pixels)
        {
            error = "raw channel data is shorter than the layer";
            return false;
        }
        std::memcpy(plane.data(), r.Here(), pixels);
    }
    else if (compression == 1)
    {
        // RLE data begins with a table holding one 16-bit packed size per row; a height of 10
        // gives a 20-byte table.
        const size_t countsSize = static_cast<size_t>(height) * 2;
        if (dataSize < countsSize || r.Left() < dataSize)
        {
            error = "RLE channel is truncated";
            return false;
        }
        Reader counts(r.Here(), countsSize);
        const uint8_t* rows = r.Here() + countsSize;
        size_t available = dataSize - countsSize, offset = 0;
        for (int32_t y = 0; y < height; ++y)
        {
            size_t rowBytes = counts.U16();
            // available-offset cannot underflow, because offset grows only by a rowBytes already
            // checked against it. Each row must unpack to exactly width bytes.
            if (rowBytes > available - offset ||
                !UnpackBits(rows + offset, rowBytes, plane.data() + static_cast<size_t>(y) * width,
                            static_cast<size_t>(width)))
            {
                error = "RLE row does not match the layer width";
                return false;
            }
            offset += rowBytes;
        }
    }
    else
    {
        error = "compressed channels (ZIP) are not supported";
        return false;
    }
    // The seek back is needed because the compression field advanced r; the skip then lands just
    // past the channel.
    return r.Seek(start) && r.Skip(length);
}
} // namespace

bool ReadPsdRecords(const uint8_t* data, size_t size, std::vector<PsdRecord>& out, std::string& error)
{
    out.clear();
    Reader r(data, size);
    // The comma expression sets the message and returns false.
    if (!r.Tag("8BPS"))
        return error = "not a PSD document", false;
    const uint16_t version = r.U16();
    r.Skip(6);
    r.U16(); // channels of the merged image
    r.U32(); // height
    r.U32(); // width
    const uint16_t depth = r.U16();
    const uint16_t mode = r.U16();
    // One check covers all the header reads, since a failed read returns 0 and keeps failing.
    if (!r.Ok())
        return error = "truncated header", false;
    if (version != 1)
        return error = "only version 1 documents are read (not large-document PSB)", false;
    if (depth != 8 || mode != 3)
        return error = "only 8-bit RGB documents are read", false;

    // A failed length read returns 0, and the failure is caught by the Ok() check at the next
    // test.
    r.Skip(r.U32()); // colour mode data
    r.Skip(r.U32()); // image resources
    const uint32_t layerMaskLength = r.U32();
    if (!r.Ok() || layerMaskLength > r.Left())
        return error = "truncated layer section", false;
    // A document without layers succeeds with out left empty.
    if (layerMaskLength == 0)
        return true; // a flat document: no layers
    const uint32_t layerInfoLength = r.U32();
    if (!r.Ok() || layerInfoLength > r.Left())
        return error = "truncated layer info", false;
    if (layerInfoLength == 0)
        return true;
    const size_t layerInfoEnd = r.Pos() + layerInfoLength;
    int32_t count = r.I16();
    // The sign is dropped and only the magnitude counts: -3 gives three records. From a 16-bit
    // field it is at most 32768, which bounds the allocation below.
    count = count < 0 ? -count : count;

    std::vector<RawRecord> raw(static_cast<size_t>(count));
    for (RawRecord& rec : raw)
    {
        rec.record.top = r.I32();
        rec.record.left = r.I32();
        rec.bottom = r.I32();
        rec.right = r.I32();
        const uint16_t channels = r.U16();
        // Capping channels at 56 bounds each record's channel table.
        if (!r.Ok() || channels > 56)
            return error = "bad layer record", false;
        for (uint16_t c = 0; c < channels; ++c)
        {
            int16_t id = r.I16();
            uint32_t length = r.U32();
            rec.channels.push_back({id, length});
        }
        if (!r.Tag("8BIM"))
            return error = "bad blend mode signature", false;
        r.Skip(4); // blend mode
        rec.record.opacity = r.U8();
        r.Skip(3); // clipping, flags, filler
        const uint32_t extra = r.U32();
        if (!r.Ok() || extra > r.Left())
            return error = "bad layer extra data", false;
        // extraEnd bounds the rest of the record; the reader is put back there at the end whatever
        // the blocks consumed.
        const size_t extraEnd = r.Pos() + extra;
        r.Skip(r.U32()); // layer mask data
        r.Skip(r.U32()); // blending ranges
        const uint8_t nameLength = r.U8();
        if (!r.Ok() || nameLength > r.Left())
            return error = "bad layer name", false;
        rec.record.name = base::ToWide(std::string_view(reinterpret_cast<const char*>(r.Here()), nameLength),
                                       base::CONV_TRUNCATE);
        // The length byte and the text are padded together to a multiple of four. A 5-byte name
        // skips (5+4)/4*4-1 = 7 bytes after the length byte, 8 in all; an empty name skips 3.
        r.Skip((nameLength + 4u) / 4u * 4u - 1u); // padded to a multiple of four with the length byte
        // Each extra block needs at least a signature, a key and a length, which is 12 bytes.
        while (r.Ok() && r.Pos() + 12 <= extraEnd)
        {
            // Tag advances even on a mismatch, so the reader steps back four bytes before trying
            // "8B64".
            const bool sig = r.Tag("8BIM") || (r.Seek(r.Pos() - 4) && r.Tag("8B64"));
            char key[5] = {};
            // When fewer than four bytes are left, the key stays empty and matches no known block.
            if (r.Left() >= 4)
                std::memcpy(key, r.Here(), 4);
            r.Skip(4);
            const uint32_t length = r.U32();
            // A bad signature or a length past extraEnd ends the block loop; the seek at the next
            // check still lands on extraEnd.
            if (!sig || !r.Ok() || length > extraEnd - r.Pos())
                break; // unknown trailing data: the name from the record stands
            const size_t blockEnd = r.Pos() + length;
            if (std::strcmp(key, "luni") == 0)
            {
                // The count must fit the block: a block shorter than its count field holds no name.
                uint32_t units = length >= 4 ? r.U32() : 0;
                // The unit count must fit the block. For example, a length of 12 allows up to 4
                // UTF-16 units after the 4-byte count.
                if (length >= 4 && units <= (length - 4) / 2)
                {
                    WString name;
                    for (uint32_t i = 0; i < units; ++i)
                        name.push_back(static_cast<WChar>(r.U16()));
                    while (!name.empty() && name.back() == 0)
                        name.pop_back();
                    rec.record.name = name;
                }
            }
            else if (std::strcmp(key, "lsct") == 0 || std::strcmp(key, "lsdk") == 0)
            {
                uint32_t type = r.U32();
                // Values 1 and 2 mark a group start and 3 a group end; any other value leaves kind
                // unchanged.
                if (type == 1 || type == 2)
                    rec.record.kind = PsdRecord::GroupStart;
                else if (type == 3)
                    rec.record.kind = PsdRecord::GroupEnd;
            }
            // Jumps to the block's end whether or not its contents were read.
            r.Seek(blockEnd);
        }
        // A reader failure anywhere in the blocks also surfaces here, because a failed reader
        // refuses every seek.
        if (!r.Seek(extraEnd))
            return error = "bad layer extra data", false;
        const int64_t w = static_cast<int64_t>(rec.right) - rec.record.left;
        const int64_t h = static_cast<int64_t>(rec.bottom) - rec.record.top;
        // Each side must be between 0 and 300000.
        if (w < 0 || h < 0 || w > 300000 || h > 300000)
            return error = "bad layer rectangle", false;
        rec.record.width = static_cast<int32_t>(w);
        rec.record.height = static_cast<int32_t>(h);
    }

    // Before anything is allocated, every pixel layer's size is checked against the data the file
    // really holds: a colour channel needs at least its raw bytes or the smallest PackBits form
    // of its rows, whichever is less.
    uint64_t dataLeft = r.Left();
    for (const RawRecord& rec : raw)
    {
        const PsdRecord& p = rec.record;
        if (p.kind != PsdRecord::Pixels || p.width == 0 || p.height == 0)
            continue;
        // rowRuns is the smallest number of PackBits runs per row, each at least a header and a
        // value byte. For width 300 and height 10, rowRuns is 3, pixels is 3000, and the RLE floor
        // is 2*10*4 = 80, so smallest is 82.
        const uint64_t rowRuns = (static_cast<uint64_t>(p.width) + 127) / 128;
        const uint64_t pixels = static_cast<uint64_t>(p.width) * static_cast<uint64_t>(p.height);
        const uint64_t smallest = 2 + std::min(pixels, 2 * static_cast<uint64_t>(p.height) * (1 + rowRuns));
        bool colour = false;
        for (const ChannelInfo& ch : rec.channels)
        {
            // Only ids -1 to 2 (alpha and the three colours) are checked. Each is checked on its
            // own against all the bytes left after the records.
            if (ch.id < -1 || ch.id > 2)
                continue;
            if (ch.length < smallest || ch.length > dataLeft)
                return error = "layer is larger than the data the file holds for it", false;
            colour = true;
        }
        if (!colour)
            return error = "pixel layer without colour channels", false;
    }

    // Channel image data follows the records, layer by layer, channel by channel.
    std::vector<uint8_t> plane;
    for (RawRecord& rec : raw)
    {
        PsdRecord& p = rec.record;
        const size_t pixels = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
        if (p.kind == PsdRecord::Pixels)
        {
            // Every Pixels record gets an RGBA buffer of black with alpha 255; a zero-size layer
            // gets an empty one.
            p.rgba.assign(pixels * 4, 0);
            for (size_t i = 0; i < pixels; ++i)
                p.rgba[i * 4 + 3] = 255; // opaque unless an alpha channel says otherwise
        }
        for (const ChannelInfo& ch : rec.channels)
        {
            // Each channel is checked against the remaining bytes before it is read or skipped, so
            // the Skip below cannot fail.
            if (ch.length > r.Left())
                return error = "channel data past the end of the document", false;
            const bool colour = ch.id >= -1 && ch.id <= 2 && p.kind == PsdRecord::Pixels;
            if (!colour)
            {
                r.Skip(ch.length); // masks and group channels are not needed
                continue;
            }
            if (!ReadChannel(r, ch.length, p.width, p.height, plane, error))
                return false;
            // A plane whose size differs from this layer's pixel count is not copied.
            if (plane.size() != pixels)
                continue;
            // Channels 0, 1 and 2 fill RGBA bytes 0, 1 and 2; alpha (-1) fills byte 3.
            const size_t offset = ch.id == -1 ? 3 : static_cast<size_t>(ch.id);
            for (size_t i = 0; i < pixels; ++i)
                p.rgba[i * 4 + offset] = plane[i];
        }
    }
    // Overrunning the layer-info section is detected only after all the channels are read.
    if (r.Pos() > layerInfoEnd)
        return error = "layer data overruns its section", false;
    // out is filled only when the whole document succeeds, in file order.
    for (RawRecord& rec : raw)
        out.push_back(std::move(rec.record));
    return true;
}

bool PsdFile::Load(const FileInfo& info)
{
    // A null stream means the file could not be opened.
    auto stream = info.Open();
    if (!stream)
    {
        VN_LOG(u"PSD layout '%s' cannot be opened\n", info.mPath);
        return false;
    }
    std::vector<uint8_t> bytes = stream->ReadAll();
    if (!LoadFromMemory(bytes.data(), bytes.size()))
    {
        VN_LOG(u"PSD layout '%s' was refused\n", info.mPath);
        return false;
    }
    return true;
}

bool PsdFile::LoadFromMemory(const uint8_t* data, size_t size)
{
    // The old records are cleared before parsing, so a refused document leaves none behind.
    ClearRecords();
    std::vector<PsdRecord> records;
    std::string error;
    if (!ReadPsdRecords(data, size, records, error))
    {
        VN_LOG(u"PSD layout '%s': %s\n", mName, error);
        return false;
    }
    VN_LOG(u"Layers count: %d\n", static_cast<int32_t>(records.size()));
    // Topmost record first, so groups open before their layers; the bottom-most record (the
    // document's background) is not part of a layout.
    std::vector<WString> groups;
    // i-- > 1 walks from the last index down to 1, skipping record 0: with 4 records, i is 3, 2,
    // 1.
    for (size_t i = records.size(); i-- > 1;)
    {
        PsdRecord& rec = records[i];
        if (rec.kind == PsdRecord::GroupStart)
        {
            // Later layers get this name as a prefix. Open groups "UI" and "Menu" make layer
            // "Button" into "UI/Menu/Button".
            groups.push_back(rec.name);
            continue;
        }
        if (rec.kind == PsdRecord::GroupEnd)
        {
            // A group end with no open group is ignored.
            if (!groups.empty())
                groups.pop_back();
            continue;
        }
        auto layer = std::make_unique<PsdFileLayer>();
        for (const WString& g : groups)
            layer->name += g + u"/";
        layer->name += rec.name;
        layer->x = rec.left;
        layer->y = rec.top;
        layer->width = rec.width;
        layer->height = rec.height;
        layer->opacity = rec.opacity;
        // index is the record's position in file order, counted from the bottom.
        layer->index = static_cast<int32_t>(i);
        layer->rawPixels = true;
        // The test runs on the full prefixed name, so a marker in a group name affects every layer
        // inside it. A "|center" layer becomes a point at the rectangle's centre: left 100 and
        // width 50 give x 125.
        if (layer->name.find(u"|center") != WString::npos)
        {
            layer->isImage = false;
            layer->x += layer->width / 2;
            layer->y += layer->height / 2;
            layer->width = layer->height = 0;
        }
        else if (layer->name.find(u"|box") != WString::npos)
            layer->isImage = false;
        else
            layer->pixels = std::move(rec.rgba);
        AddRecord(std::move(layer));
    }
    return true;
}

std::unique_ptr<base::Stream> PsdFile::OpenStream(WStringView name)
{
    auto* layer = dynamic_cast<const PsdFileLayer*>(GetImageInfo(name));
    // Only records that are PsdFileLayer are served; for anything else the result is null.
    if (!layer)
        return nullptr;
    return std::make_unique<base::MemoryStream>(layer->pixels);
}

std::unique_ptr<ImageFileInfo> PsdFile::FindImage(WStringView name, const WString* extensions,
                                                  int32_t extensionCount, int32_t* foundIndex)
{
    const base::ImageInfo* record = GetImageInfo(name);
    if (!record)
        return nullptr;
    if (foundIndex)
    {
        *foundIndex = -1;
        // Sets the last empty extension's index, or -1 when none is empty, since layers carry no
        // extension.
        for (int32_t i = 0; i < extensionCount; ++i)
            if (extensions[i].empty())
                *foundIndex = i;
    }
    auto out = std::make_unique<ImageFileInfo>();
    // Copies only the ImageInfo part, then sets both name and path to the name that was asked for.
    static_cast<base::ImageInfo&>(*out) = *record;
    out->mName = WString(name);
    out->mPath = WString(name);
    out->mContainer = this;
    return out;
}
} // namespace file
