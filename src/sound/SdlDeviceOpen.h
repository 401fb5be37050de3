#pragma once
// Starts SDL's audio subsystem and opens its default output device. When the driver SDL picks
// starts but cannot open a device (its ALSA driver on a PipeWire without the PulseAudio layer),
// each further driver SDL offers on its own is tried in its order; a driver the user named in
// SDL_AUDIODRIVER is left as the only choice. Blocks as long as the sound server makes it: call
// from the device's own thread.

#include <SDL.h>

#include <optional>

struct OpenSdlDevice {
    SDL_AudioDeviceID id = 0;
    SDL_AudioSpec spec{};
};

// `wanted` as SDL_OpenAudioDevice takes it, any change allowed. Nothing, with the subsystem
// stopped again, when no driver opens a device. A device opened here is closed by
// CloseSdlDevice.
std::optional<OpenSdlDevice> OpenSdlOutput(const SDL_AudioSpec& wanted, bool driverNamedByUser);
void CloseSdlDevice(const OpenSdlDevice& device);
