/*
 * Finds the sound calls at run time, so a machine without the library gets an empty result instead
 * of a program that cannot start. soundLibrary loads the table once through loadSoundLibrary,
 * which fills it by name with find, and its later callers share that one table.
 */
#include "console/terminal/sound_library.h"

#include <dlfcn.h>

namespace orvanel::terminal {

namespace {

constexpr const char* alsaLibrary = "libasound.so.2";

// Call is deduced from the table's field, so the untyped address takes on the type the ALSA header
// declares for that function.
template <typename Call>
bool find(void* library, const char* name, Call& call) {
    call = reinterpret_cast<Call>(dlsym(library, name));
    return call != nullptr;
}

// The library's own messages would land on the terminal: they go nowhere.
void dropLibraryMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::optional<SoundLibrary> loadSoundLibrary(const char* fileName) {
    // RTLD_NOW resolves the library's own symbols here, so one that cannot be met fails the load
    // and not a later call.
    void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    SoundLibrary calls;
    bool found =
        find(library, "snd_pcm_open", calls.pcmOpen) &&
        find(library, "snd_pcm_close", calls.pcmClose) &&
        find(library, "snd_pcm_drop", calls.pcmDrop) &&
        find(library, "snd_pcm_prepare", calls.pcmPrepare) &&
        find(library, "snd_pcm_writei", calls.pcmWritei) &&
        find(library, "snd_pcm_get_params", calls.pcmGetParams) &&
        find(library, "snd_pcm_hw_params_sizeof", calls.hwParamsSizeof) &&
        find(library, "snd_pcm_hw_params_any", calls.hwParamsAny) &&
        find(library, "snd_pcm_hw_params_set_access", calls.hwParamsSetAccess) &&
        find(library, "snd_pcm_hw_params_set_format", calls.hwParamsSetFormat) &&
        find(library, "snd_pcm_hw_params_set_channels_near", calls.hwParamsSetChannelsNear) &&
        find(library, "snd_pcm_hw_params_set_rate_near", calls.hwParamsSetRateNear) &&
        find(library, "snd_pcm_hw_params_set_buffer_time_near", calls.hwParamsSetBufferTimeNear) &&
        find(library, "snd_pcm_hw_params_set_period_time_near", calls.hwParamsSetPeriodTimeNear) &&
        find(library, "snd_pcm_hw_params", calls.hwParams) &&
        find(library, "snd_pcm_sw_params_sizeof", calls.swParamsSizeof) &&
        find(library, "snd_pcm_sw_params_current", calls.swParamsCurrent) &&
        find(library, "snd_pcm_sw_params_set_start_threshold", calls.swParamsSetStartThreshold) &&
        find(library, "snd_pcm_sw_params", calls.swParams) &&
        find(library, "snd_lib_error_set_handler", calls.libErrorSetHandler);
    // One missing name fails the whole table, so a table handed out holds no null call. The
    // addresses already found are dropped with it, as dlclose may unmap them.
    if (!found) {
        dlclose(library);
        return std::nullopt;
    }
    return calls;  // the library stays loaded for the rest of the program
}

const SoundLibrary* soundLibrary() {
    // Initialised once even if threads race for it. A failure is kept too: the load is not tried
    // again in this run.
    static const std::optional<SoundLibrary> loaded = [] {
        auto calls = loadSoundLibrary(alsaLibrary);
        if (calls) {
            calls->libErrorSetHandler(dropLibraryMessage);
        }
        return calls;
    }();
    return loaded ? &*loaded : nullptr;
}

}  // namespace orvanel::terminal
