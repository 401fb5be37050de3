// SDL's audio functions as the program calls them, each passing on to SDL's library, which is
// loaded when the first of them is called, that is when a sound is first played. A saver
// without cues never loads it: the library and its audio stack (some thirty libraries) would
// take a third of the saver's start-up. Without the library each call fails as SDL's would
// with no audio to open, and the program plays nothing.
//
// The program is not linked with SDL's library, only built with its headers: a function of
// SDL's that a new call needs is added here, or the build stops at the link.

#include <SDL.h>

#include <dlfcn.h>

namespace {

constexpr char kLibrary[] = "libSDL2-2.0.so.0";

void* Library() {
    static void* const library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    return library;
}

// SDL's own function `name`, of the type the header declares; null without the library.
template <class Function> Function* Real(const char* name) {
    void* library = Library();
    return library ? reinterpret_cast<Function*>(dlsym(library, name)) : nullptr;
}

} // namespace

// Calls SDL's `name` with the arguments that follow, or returns `failure` without it (void()
// for a function that returns nothing).
#define VANTUSAV_SDL_CALL(name, failure, ...)                                                      \
    static decltype(&name) const real = Real<decltype(name)>(#name);                               \
    return real ? real(__VA_ARGS__) : failure

extern "C" {

SDL_bool SDL_SetHint(const char* name, const char* value) {
    VANTUSAV_SDL_CALL(SDL_SetHint, SDL_FALSE, name, value);
}

int SDL_InitSubSystem(Uint32 flags) {
    VANTUSAV_SDL_CALL(SDL_InitSubSystem, -1, flags);
}

void SDL_QuitSubSystem(Uint32 flags) {
    VANTUSAV_SDL_CALL(SDL_QuitSubSystem, void(), flags);
}

int SDL_GetNumAudioDrivers(void) {
    VANTUSAV_SDL_CALL(SDL_GetNumAudioDrivers, 0);
}

const char* SDL_GetAudioDriver(int index) {
    VANTUSAV_SDL_CALL(SDL_GetAudioDriver, nullptr, index);
}

const char* SDL_GetCurrentAudioDriver(void) {
    VANTUSAV_SDL_CALL(SDL_GetCurrentAudioDriver, nullptr);
}

int SDL_AudioInit(const char* driver_name) {
    VANTUSAV_SDL_CALL(SDL_AudioInit, -1, driver_name);
}

SDL_AudioStatus SDL_GetAudioDeviceStatus(SDL_AudioDeviceID dev) {
    VANTUSAV_SDL_CALL(SDL_GetAudioDeviceStatus, SDL_AUDIO_STOPPED, dev);
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowed_changes) {
    VANTUSAV_SDL_CALL(SDL_OpenAudioDevice, 0, device, iscapture, desired, obtained,
                      allowed_changes);
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    VANTUSAV_SDL_CALL(SDL_CloseAudioDevice, void(), dev);
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    VANTUSAV_SDL_CALL(SDL_PauseAudioDevice, void(), dev, pause_on);
}

void SDL_TLSCleanup(void) {
    VANTUSAV_SDL_CALL(SDL_TLSCleanup, void());
}

SDL_RWops* SDL_RWFromConstMem(const void* mem, int size) {
    VANTUSAV_SDL_CALL(SDL_RWFromConstMem, nullptr, mem, size);
}

SDL_AudioSpec* SDL_LoadWAV_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* spec, Uint8** audio_buf,
                              Uint32* audio_len) {
    VANTUSAV_SDL_CALL(SDL_LoadWAV_RW, nullptr, src, freesrc, spec, audio_buf, audio_len);
}

void SDL_FreeWAV(Uint8* audio_buf) {
    VANTUSAV_SDL_CALL(SDL_FreeWAV, void(), audio_buf);
}

SDL_AudioStream* SDL_NewAudioStream(SDL_AudioFormat src_format, Uint8 src_channels, int src_rate,
                                    SDL_AudioFormat dst_format, Uint8 dst_channels, int dst_rate) {
    VANTUSAV_SDL_CALL(SDL_NewAudioStream, nullptr, src_format, src_channels, src_rate, dst_format,
                      dst_channels, dst_rate);
}

void SDL_FreeAudioStream(SDL_AudioStream* stream) {
    VANTUSAV_SDL_CALL(SDL_FreeAudioStream, void(), stream);
}

int SDL_AudioStreamPut(SDL_AudioStream* stream, const void* buf, int len) {
    VANTUSAV_SDL_CALL(SDL_AudioStreamPut, -1, stream, buf, len);
}

int SDL_AudioStreamGet(SDL_AudioStream* stream, void* buf, int len) {
    VANTUSAV_SDL_CALL(SDL_AudioStreamGet, -1, stream, buf, len);
}

int SDL_AudioStreamAvailable(SDL_AudioStream* stream) {
    VANTUSAV_SDL_CALL(SDL_AudioStreamAvailable, 0, stream);
}

int SDL_AudioStreamFlush(SDL_AudioStream* stream) {
    VANTUSAV_SDL_CALL(SDL_AudioStreamFlush, -1, stream);
}

} // extern "C"
