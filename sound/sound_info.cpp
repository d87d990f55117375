/*
 * Opens the source as a decoder and copies what the concrete decoder class exposes, its wave
 * layout or its Ogg links, into a plain description. When the open fails, both casts yield null
 * and the description keeps its defaults beside the problem text.
 */
#include "sound/sound_info.h"

#include "sound/decoder.h"
#include "sound/ogg_decoder.h"
#include "sound/wav_decoder.h"

SoundDescription describeSound(std::unique_ptr<Reader> source) {
    SoundDescription d;
    auto decoder = openDecoder(source, &d.problem);
    releaseSource(source);
    if (auto* wave = dynamic_cast<WavDecoder*>(decoder.get())) {
        d.format = encodingName(wave->layout);
        d.sampleRate = wave->layout.sampleRate;
        d.channels = wave->layout.channels;
        d.frames = wave->layout.frames();
        d.streams = 1;
    } else if (auto* ogg = dynamic_cast<OggDecoder*>(decoder.get())) {
        d.format = "Ogg Vorbis";
        // Guards links[0]; with no links, rate, channels, frames and streams all stay 0.
        if (!ogg->links.empty()) {
            d.sampleRate = ogg->links[0].sampleRate;
            d.channels = ogg->links[0].channels;
        }
        for (const VorbisLink& link : ogg->links) d.frames += link.frames;
        d.streams = static_cast<int32_t>(ogg->links.size());
    }
    return d;
}

std::string channelsName(int32_t channels) {
    if (channels == 1) return "mono";
    if (channels == 2) return "stereo";
    return std::to_string(channels) + " channels";
}
