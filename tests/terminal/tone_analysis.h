// Reads a rendered speaker stream and finds its sounding stretches, with their frequency.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

namespace orvanel::terminal {

struct SoundedTone {
    double startSeconds = 0;
    double lengthSeconds = 0;
    double frequencyHz = 0;
};

// The 16-bit samples of a raw stream the speaker wrote to a file.
inline std::vector<std::int16_t> samplesOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// A stretch is a run of non-zero samples; silence renders as exact zeros.
inline std::vector<SoundedTone> soundedTones(std::span<const std::int16_t> samples, int rate) {
    std::vector<SoundedTone> tones;
    std::size_t index = 0;
    while (index < samples.size()) {
        if (samples[index] == 0) {
            ++index;
            continue;
        }
        std::size_t first = index;
        int signChanges = 0;
        std::size_t firstChange = 0;
        std::size_t lastChange = 0;
        while (index < samples.size() && samples[index] != 0) {
            if (index > first && (samples[index] > 0) != (samples[index - 1] > 0)) {
                if (signChanges == 0) {
                    firstChange = index;
                }
                lastChange = index;
                ++signChanges;
            }
            ++index;
        }
        SoundedTone tone;
        tone.startSeconds = static_cast<double>(first) / rate;
        tone.lengthSeconds = static_cast<double>(index - first) / rate;
        if (signChanges > 1) {
            double halfPeriods = signChanges - 1;
            tone.frequencyHz =
                halfPeriods / 2.0 * rate / static_cast<double>(lastChange - firstChange);
        }
        tones.push_back(tone);
    }
    return tones;
}

}  // namespace orvanel::terminal
