#include "SdlDeviceOpen.h"

#include "QuietStderr.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// SDL's drivers that it never picks on its own: one writes a file, one plays nothing.
constexpr const char* kDriversOnDemandOnly[] = {"disk", "dummy"};

bool OnDemandOnly(const char* driver) {
    return std::any_of(std::begin(kDriversOnDemandOnly), std::end(kDriversOnDemandOnly),
                       [driver](const char* name) { return std::strcmp(name, driver) == 0; });
}

std::optional<OpenSdlDevice> OpenOnCurrentDriver(const SDL_AudioSpec& wanted) {
    OpenSdlDevice device;
    device.id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &device.spec, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device.id == 0)
        return std::nullopt;
    return device;
}

} // namespace

std::optional<OpenSdlDevice> OpenSdlOutput(const SDL_AudioSpec& wanted, bool driverNamedByUser) {
    const QuietStderr quiet; // ALSA in particular complains without a sound card
    // The subsystem counts as started from here to CloseSdlDevice, whichever driver serves it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return std::nullopt; // no driver SDL offers would start
    if (std::optional<OpenSdlDevice> device = OpenOnCurrentDriver(wanted))
        return device;
    if (!driverNamedByUser) {
        const char* picked = SDL_GetCurrentAudioDriver();
        bool past = picked == nullptr;
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
            const char* driver = SDL_GetAudioDriver(i);
            if (driver == nullptr)
                continue;
            if (!past) {
                past = std::strcmp(driver, picked) == 0;
                continue; // SDL tried these before the one it picked, and they did not start
            }
            if (OnDemandOnly(driver))
                continue;
            // Stops the driver in use and starts this one in its place.
            if (SDL_AudioInit(driver) != 0)
                continue;
            if (std::optional<OpenSdlDevice> device = OpenOnCurrentDriver(wanted))
                return device;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::nullopt;
}

void CloseSdlDevice(const OpenSdlDevice& device) {
    // Waits for SDL's thread to end, so what it fed from can be freed after.
    SDL_CloseAudioDevice(device.id);
    // The driver's connection goes too: a restarted sound server is met afresh at the next open.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
