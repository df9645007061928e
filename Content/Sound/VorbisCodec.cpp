/*
 * Wraps libvorbis for whole in-memory streams. EncodeVorbis takes one or two equal-length float
 * channels and returns the complete Ogg Vorbis file as a string. DecodeVorbis reads such a string
 * back into planar channels through the memory callbacks below. MemoryReader is the cursor those
 * callbacks share.
 */
#include "VorbisCodec.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace content::sound
{
namespace
{
void AppendPage(std::string& out, const ogg_page& page)
{
    // An Ogg page is its header followed by its body; appending both in this order gives the file
    // bytes.
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

struct MemoryReader
{
    const std::string* bytes;
    std::size_t pos;
};

std::size_t ReadMemory(void* dst, std::size_t size, std::size_t count, void* source)
{
    auto* reader = static_cast<MemoryReader*>(source);
    const std::size_t wanted = size * count;
    const std::size_t left = reader->bytes->size() - reader->pos;
    const std::size_t n = std::min(wanted, left);
    std::memcpy(dst, reader->bytes->data() + reader->pos, n);
    reader->pos += n;
    // Like fread, this returns whole elements, not bytes. A size of 0 gives 0. The seek check
    // keeps pos within the string, so left cannot wrap.
    return size ? n / size : 0;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* reader = static_cast<MemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader->bytes->size());
    ogg_int64_t target = offset;
    if (whence == SEEK_CUR)
        target += static_cast<ogg_int64_t>(reader->pos);
    else if (whence == SEEK_END)
        target += size;
    // Offsets outside 0..size are refused with -1. Any whence other than SEEK_CUR or SEEK_END
    // counts from the start.
    if (target < 0 || target > size)
        return -1;
    reader->pos = static_cast<std::size_t>(target);
    return 0;
}

long TellMemory(void* source)
{
    return static_cast<long>(static_cast<MemoryReader*>(source)->pos);
}
} // namespace

std::string EncodeVorbis(const std::vector<const Buffer*>& channels, float quality, std::uint32_t serial)
{
    const int count = static_cast<int>(channels.size());
    // The check on count comes before channels[0] is read, so an empty list never reaches it.
    if (count < 1 || count > 2)
        throw std::runtime_error("vorbis: one or two channels expected");
    const std::size_t length = channels[0]->size();
    for (const Buffer* c : channels)
        if (c->size() != length)
            throw std::runtime_error("vorbis: channels differ in length");

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, count, kSampleRate, quality) != 0)
    {
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis: encoder refused the settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, static_cast<int>(serial));

    std::string out;
    ogg_packet header, headerComment, headerCode;
    // The three header packets are flushed onto their own pages before any audio, as Ogg Vorbis
    // requires. The comment is left with no tags.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    const std::size_t chunk = 4096;
    std::size_t done = 0;
    bool ended = false;
    while (!ended)
    {
        // Audio is fed in blocks of 4096 frames per channel. Once everything is fed, n is 0 and a
        // wrote of 0 tells the encoder the stream has ended. Empty input ends on the first pass.
        const std::size_t n = std::min(chunk, length - done);
        if (n == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (int c = 0; c < count; ++c)
                std::memcpy(buffer[c], channels[c]->data() + done, n * sizeof(float));
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // Every finished block is analysed and its packets are queued; full pages are written out
        // as they fill.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        if (n == 0)
        {
            // The last flush writes out the final, partly filled pages.
            while (ogg_stream_flush(&stream, &page) != 0)
                AppendPage(out, page);
            ended = true;
        }
    }

    // The encoder state is released in reverse order of its set-up.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool DecodeVorbis(const std::string& bytes, std::vector<Buffer>& channels)
{
    channels.clear();
    MemoryReader reader{&bytes, 0};
    // No close callback is given, since the bytes belong to the caller.
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        return false;
    const vorbis_info* info = ov_info(&file, -1);
    channels.resize(static_cast<std::size_t>(info->channels));
    bool ok = true;
    for (;;)
    {
        float** pcm = nullptr;
        int section = 0;
        // The call returns frames per channel, with pcm[c] holding channel c. Zero means the end
        // of the stream, and a negative value an error, after which the channels keep what was
        // read so far.
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n == 0)
            break;
        if (n < 0)
        {
            ok = false;
            break;
        }
        for (std::size_t c = 0; c < channels.size(); ++c)
            channels[c].insert(channels[c].end(), pcm[c], pcm[c] + n);
    }
    ov_clear(&file);
    return ok;
}

} // namespace content::sound
