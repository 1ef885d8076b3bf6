/*
 * Encodes mono float samples into a Vorbis stream in memory, cut into finished Ogg pages.
 * EncodeVorbisPages does the work and keeps header pages apart from data pages, each data page
 * paired with its time in seconds, so that WriteMovie can interleave them with video. EncodeVorbis
 * joins the same pages into one plain sound file and drops the times.
 */
#include "OggVorbis.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <stdexcept>

namespace Content
{

namespace
{
// The page points into the stream's own buffers, which later calls on the stream reuse, so the
// bytes are copied out at once.
std::string PageBytes(const ogg_page& page)
{
    std::string bytes(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    bytes.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    return bytes;
}
} // namespace

// The serial must differ from that of any stream sharing the file: the movie uses 3000 for video
// and 3001 here. Empty samples still give the headers and a closed stream.
OggPages EncodeVorbisPages(const std::vector<float>& samples, int rate, float quality, int serial)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0)
        throw std::runtime_error("vorbis encoder refuses the settings");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Brinemoor");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    OggPages pages;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // The first header alone on the opening page, the other two after it.
    ogg_stream_packetin(&stream, &header);
    ogg_page page;
    // Flushing forces out a page that is not yet full; pageout would hold the small header back
    // and let it share a page.
    while (ogg_stream_flush(&stream, &page) != 0)
        pages.headers.push_back(PageBytes(page));
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0)
        pages.headers.push_back(PageBytes(page));
    // The time is read through dsp, so pages must be added before dsp is cleared.
    auto addData = [&](const ogg_page& p)
    { pages.data.emplace_back(vorbis_granule_time(&dsp, ogg_page_granulepos(&p)), PageBytes(p)); };

    const size_t chunk = 1024;
    size_t done = 0;
    bool finished = false;
    bool wroteEnd = false;
    while (!finished)
    {
        if (done < samples.size())
        {
            // The last chunk may be short: 771750 samples make 753 full chunks and one of 678.
            const size_t n = std::min(chunk, samples.size() - done);
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i)
                buffer[0][i] = samples[done + i];
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        }
        else if (!wroteEnd)
        {
            // A length of zero tells the encoder that the input has ended; it then marks the final
            // packet, whose page ends the outer loop.
            vorbis_analysis_wrote(&dsp, 0);
            wroteEnd = true;
        }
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
                    addData(page);
                    if (ogg_page_eos(&page))
                        finished = true;
                }
            }
        }
        if (wroteEnd && !finished)
        {
            // Drain whatever the last call left.
            while (ogg_stream_flush(&stream, &page) != 0)
            {
                addData(page);
                if (ogg_page_eos(&page))
                    finished = true;
            }
        }
    }
    // The block goes before dsp, and info last, because dsp still refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return pages;
}

std::string EncodeVorbis(const std::vector<float>& samples, int rate, float quality, int serial)
{
    const OggPages pages = EncodeVorbisPages(samples, rate, quality, serial);
    std::string bytes;
    for (const std::string& page : pages.headers)
        bytes += page;
    for (const auto& page : pages.data)
        bytes += page.second;
    return bytes;
}

} // namespace Content
