// Ogg Vorbis encoding of the synthesiser's buffers (libvorbisenc's VBR mode).
#include "ogg_vorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace synth {

namespace {

struct file_closer {
    void operator()(FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<FILE, file_closer>;

void write_page(FILE* f, const ogg_page& page) {
    if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) != static_cast<size_t>(page.header_len) ||
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) != static_cast<size_t>(page.body_len))
        throw std::runtime_error("write failed");
}

// Every libvorbis object of one encoding, cleared in reverse order however the encoding ends.
struct encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool dsp_ready = false, stream_ready = false;
    encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~encoder() {
        if (stream_ready) ogg_stream_clear(&stream);
        if (dsp_ready) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// Hands the analysed blocks to the stream and writes every page that is full.
void drain(encoder& e, FILE* f) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page)) write_page(f, page);
        }
    }
}

}  // namespace

void write_ogg(const std::string& path, const buffer& b, float quality, uint32_t serial) {
    file_ptr f(std::fopen(path.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot create " + path);
    encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, rate, quality) != 0)
        throw std::runtime_error("vorbis encoder refuses quality " + std::to_string(quality));
    vorbis_comment_add_tag(&e.comment, "TITLE", path.substr(path.find_last_of('/') + 1).c_str());
    // The tag keeps the synthesiser's first path: a new one would change every committed file.
    vorbis_comment_add_tag(&e.comment, "ENCODER", "velmoor tools/sound_synth");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.dsp_ready = true;
    ogg_stream_init(&e.stream, static_cast<int>(serial & 0x7fffffff));
    e.stream_ready = true;

    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &header_comment);
    ogg_stream_packetin(&e.stream, &header_code);
    ogg_page page;
    // The headers end a page of their own, so audio starts on a fresh page.
    while (ogg_stream_flush(&e.stream, &page)) write_page(f.get(), page);

    constexpr size_t chunk = 1024;
    for (size_t at = 0; at < b.size(); at += chunk) {
        const size_t n = std::min(chunk, b.size() - at);
        float** in = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        std::copy_n(b.s.data() + at, n, in[0]);
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        drain(e, f.get());
    }
    vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
    drain(e, f.get());
    while (ogg_stream_flush(&e.stream, &page)) write_page(f.get(), page);
}

}  // namespace synth
