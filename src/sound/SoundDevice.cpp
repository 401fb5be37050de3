#include "SoundDevice.h"

#include "ProgramInfo.h"
#include "QuietStderr.h"
#include "SoundStream.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

// Periods the device has to ask for after the one that held the last sample before that sample
// counts as heard: one for the driver to take it, two more for what drivers keep buffered.
constexpr int kHeardAfterPeriods = 3;

struct OpenDevice {
    SDL_AudioDeviceID id = 0;
    SDL_AudioSpec spec{};
};

} // namespace

// Between the caller's thread, the device thread and SDL's thread, all under `mutex`. Nobody
// calls into SDL while holding it: SDL's thread takes it in the fill routine.
struct SoundDevice::Shared {
    explicit Shared(const SoundDeviceRequest& r) : request(r) {}

    static void FillCallback(void* self, Uint8* out, int length) {
        static_cast<Shared*>(self)->Fill(out, length);
    }

    void Fill(Uint8* out, int length) {
        int filled = 0;
        Uint8 silence = 0;
        {
            const std::lock_guard lock(mutex);
            silence = spec.silence;
            lastAsked = Clock::now();
            if (sound) {
                // Asked again: the previous period has gone to the driver.
                if (sound->Exhausted() && periodsSinceEnd < kHeardAfterPeriods)
                    ++periodsSinceEnd;
                filled = sound->Fill(out, length);
            }
        }
        std::memset(out + filled, silence, static_cast<size_t>(length - filled));
    }

    bool Audible() const { return sound && periodsSinceEnd < kHeardAfterPeriods; }

    const SoundDeviceRequest request;
    std::mutex mutex;
    std::condition_variable changed;

    // From the caller to the device thread.
    std::optional<DecodedWave> wave; // not yet taken by the device thread
    Ticket submitted = 0;            // the latest sound handed over; a Stop counts as one
    bool closing = false;

    // From the device thread.
    Phase phase = Phase::Opening;
    Clock::time_point openingSince{};
    SDL_AudioSpec spec{}; // set before the phase becomes Open, then constant
    Ticket settled = 0;
    bool settledPlays = false;
    bool converting = false; // a sound taken, on its way into the device
    bool ended = false;      // the thread is done with SDL

    // With SDL's thread.
    std::unique_ptr<SoundStream> sound;
    Ticket sounding = 0;
    int periodsSinceEnd = 0;
    Clock::time_point lastAsked{};
};

namespace {

std::optional<OpenDevice> OpenSdlDevice(const SoundDeviceRequest& request,
                                        SDL_AudioCallback callback, void* userdata) {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return std::nullopt;
    SDL_AudioSpec wanted{};
    wanted.freq = request.rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(request.channels);
    wanted.samples = static_cast<Uint16>(request.frames);
    wanted.callback = callback;
    wanted.userdata = userdata;
    OpenDevice device;
    device.id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &device.spec, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device.id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::nullopt;
    }
    return device;
}

} // namespace

SoundDevice::SoundDevice(const SoundDeviceRequest& request)
    : shared_(std::make_shared<Shared>(request)) {
    // Set before the thread starts: SDL's hints are not guarded against threads that read them
    // meanwhile. Qt owns the process's signals and the pulse/pipewire stream gets our name.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kProgramTitle);
    shared_->openingSince = Clock::now();
    // The thread holds the shared state: it outlives this object when Close gives up on it.
    thread_ = std::thread(&SoundDevice::Run, shared_);
}

SoundDevice::~SoundDevice() {
    Close(kSoundCloseLimit);
}

SoundDevice::Ticket SoundDevice::Submit(DecodedWave wave) {
    const std::lock_guard lock(shared_->mutex);
    shared_->wave = std::move(wave);
    const Ticket ticket = ++shared_->submitted;
    shared_->changed.notify_all();
    return ticket;
}

void SoundDevice::Stop() {
    std::unique_ptr<SoundStream> stopped;
    std::optional<DecodedWave> forgotten;
    {
        const std::lock_guard lock(shared_->mutex);
        forgotten = std::exchange(shared_->wave, std::nullopt);
        stopped = std::move(shared_->sound);
        ++shared_->submitted; // a sound on its way in is dropped when it arrives
        shared_->changed.notify_all();
    }
    // Freed outside the lock, so that SDL's thread is not held meanwhile.
}

SoundDevice::Status SoundDevice::Query() {
    std::unique_ptr<SoundStream> finished;
    const std::lock_guard lock(shared_->mutex);
    Shared& s = *shared_;
    Status status;
    status.phase = s.phase;
    status.settled = s.settled;
    status.settledPlays = s.settledPlays;
    status.waiting = s.wave.has_value() || s.converting;
    status.audible = s.Audible();
    status.sounding = s.sounding;
    status.lastAsked = s.lastAsked;
    status.openingSince = s.openingSince;
    if (s.sound && !status.audible)
        finished = std::move(s.sound); // heard to its end: freed after the lock
    return status;
}

void SoundDevice::WaitForChange(Clock::time_point until) {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait_until(lock, until);
}

bool SoundDevice::Close(std::chrono::milliseconds limit) {
    if (!thread_.joinable())
        return true;
    bool ended = false;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->closing = true;
        shared_->changed.notify_all();
        ended = shared_->changed.wait_for(lock, limit, [this] { return shared_->ended; });
    }
    if (ended)
        thread_.join();
    else
        thread_.detach(); // stuck in the sound server; it ends with the process at the latest
    return ended;
}

std::optional<SDL_AudioSpec> SoundDevice::Spec() {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->phase != Phase::Open)
        return std::nullopt;
    return shared_->spec;
}

void SoundDevice::Run(std::shared_ptr<Shared> shared) {
    Shared& s = *shared;
    std::optional<OpenDevice> device;
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.changed.wait(lock, [&] { return s.closing || s.wave.has_value(); });
        if (s.closing)
            break;
        if (s.phase == Phase::Opening && !device) {
            s.openingSince = Clock::now();
            lock.unlock();
            device = OpenSdlDevice(s.request, &Shared::FillCallback, &s);
            lock.lock();
            if (device) {
                s.spec = device->spec;
                s.lastAsked = Clock::now(); // asking starts now
                s.phase = Phase::Open;
            } else {
                s.phase = Phase::Failed;
            }
            s.changed.notify_all();
            if (device) {
                lock.unlock();
                SDL_PauseAudioDevice(device->id, 0);
                lock.lock();
            }
            continue; // the sound may have been stopped or replaced meanwhile
        }
        std::optional<DecodedWave> wave = std::exchange(s.wave, std::nullopt);
        const Ticket ticket = s.submitted;
        if (s.phase == Phase::Failed) {
            s.settled = ticket;
            s.settledPlays = false;
            s.changed.notify_all();
            lock.unlock();
            wave.reset();
            lock.lock();
            continue;
        }
        s.converting = true;
        lock.unlock();
        std::unique_ptr<SoundStream> sound = SoundStream::Create(std::move(*wave), s.spec);
        lock.lock();
        s.converting = false;
        if (s.submitted == ticket) { // not stopped nor replaced while it was converted
            s.settled = ticket;
            s.settledPlays = sound != nullptr;
            if (sound) {
                std::swap(s.sound, sound); // `sound` is now the one cut off
                s.sounding = ticket;
                s.periodsSinceEnd = 0;
            }
        }
        s.changed.notify_all();
        lock.unlock();
        sound.reset();
        lock.lock();
    }
    lock.unlock();
    if (device) {
        // Closing waits for SDL's thread to end, so the sound can be freed after.
        SDL_CloseAudioDevice(device->id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Not a thread SDL made: what SDL keeps for it (its last error) is freed here.
    SDL_TLSCleanup();
    lock.lock();
    std::unique_ptr<SoundStream> last = std::move(s.sound);
    std::optional<DecodedWave> forgotten = std::exchange(s.wave, std::nullopt);
    s.ended = true;
    s.changed.notify_all();
    lock.unlock();
}
