/*
 * Encodes a mono sine tone into an in-memory Ogg Vorbis stream. The three header packets are
 * flushed onto pages of their own. Samples then go to the encoder in chunks of at most 1024
 * frames, and every packet the encoder releases is paged out until the end-of-stream page is
 * written. The result is the concatenated page bytes, or an empty vector when the VBR encoder
 * cannot be set up.
 */
#pragma once
// A short Ogg Vorbis tone made on the spot with libvorbisenc, for tests of OGG decoding.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace testaudio
{
// The frame count is seconds times 44100, truncated: 0.5 s gives 22050 frames, fed as 21 chunks of
// 1024 and one of 546.
inline std::vector<uint8_t> MakeOgg(float seconds, float amplitude = 0.8f, float frequency = 440.0f)
{
    const long rate = 44100;
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Only info has been initialised when setup fails, so it alone is cleared before returning the
    // empty vector.
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.4f) != 0)
    {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_page page;
    ogg_packet packet;
    // page is reused by every flush and pageout, so each page must be copied out before the next
    // call overwrites it.
    auto writePage = [&]
    {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    ogg_stream_packetin(&os, &headerCode);
    while (ogg_stream_flush(&os, &page) != 0)
        writePage();

    const long frames = static_cast<long>(seconds * rate);
    long done = 0;
    bool eos = false;
    while (!eos)
    {
        const long chunk = std::min<long>(1024, frames - done);
        // Once all frames are in, writing zero samples tells the encoder the input has ended, so
        // it emits the last packets and marks the final page as end of stream.
        if (chunk > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (long i = 0; i < chunk; ++i)
                buffer[0][i] = amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * frequency *
                                                                       static_cast<double>(done + i) / rate));
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        }
        else
            vorbis_analysis_wrote(&dsp, 0);
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&os, &packet);
                // Paging stops at the end-of-stream page, and the same flag ends the outer loop.
                while (!eos && ogg_stream_pageout(&os, &page) != 0)
                {
                    writePage();
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
} // namespace testaudio
