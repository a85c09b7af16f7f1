// The sound library (ALSA's libasound), loaded when the speaker first opens the sound device, on
// the speaker's own thread: a program starts without loading and relocating any of it. These are
// the calls the speaker makes, found in the library by their names.
#pragma once

#include <alsa/asoundlib.h>

#include <optional>

namespace orvanel::terminal {

struct SoundLibrary {
    decltype(&snd_pcm_open) pcmOpen = nullptr;
    decltype(&snd_pcm_close) pcmClose = nullptr;
    decltype(&snd_pcm_drop) pcmDrop = nullptr;
    decltype(&snd_pcm_prepare) pcmPrepare = nullptr;
    decltype(&snd_pcm_writei) pcmWritei = nullptr;
    decltype(&snd_pcm_get_params) pcmGetParams = nullptr;
    decltype(&snd_pcm_hw_params_sizeof) hwParamsSizeof = nullptr;
    decltype(&snd_pcm_hw_params_any) hwParamsAny = nullptr;
    decltype(&snd_pcm_hw_params_set_access) hwParamsSetAccess = nullptr;
    decltype(&snd_pcm_hw_params_set_format) hwParamsSetFormat = nullptr;
    decltype(&snd_pcm_hw_params_set_channels_near) hwParamsSetChannelsNear = nullptr;
    decltype(&snd_pcm_hw_params_set_rate_near) hwParamsSetRateNear = nullptr;
    decltype(&snd_pcm_hw_params_set_buffer_time_near) hwParamsSetBufferTimeNear = nullptr;
    decltype(&snd_pcm_hw_params_set_period_time_near) hwParamsSetPeriodTimeNear = nullptr;
    decltype(&snd_pcm_hw_params) hwParams = nullptr;
    decltype(&snd_pcm_sw_params_sizeof) swParamsSizeof = nullptr;
    decltype(&snd_pcm_sw_params_current) swParamsCurrent = nullptr;
    decltype(&snd_pcm_sw_params_set_start_threshold) swParamsSetStartThreshold = nullptr;
    decltype(&snd_pcm_sw_params) swParams = nullptr;
    decltype(&snd_lib_error_set_handler) libErrorSetHandler = nullptr;
};

// The calls of the library by that file name; none where it or one of the calls is missing.
std::optional<SoundLibrary> loadSoundLibrary(const char* fileName);

// ALSA's library, loaded at the first call, its own messages silenced; none where it is not
// installed, and the speaker is silent.
const SoundLibrary* soundLibrary();

}  // namespace orvanel::terminal
