#include "SoundDevice.h"

#include "ProgramInfo.h"
#include "SdlDeviceOpen.h"
#include "SoundStream.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

using Clock = SoundDevice::Clock;

// Periods the device has to ask for after the one that held the last sample before that sample
// counts as heard: one for the driver to take it, two more for what drivers keep buffered. The
// same number of periods stands for the device's latency after a sound's length.
constexpr int kHeardAfterPeriods = 3;
// SDL fills the device's first period itself, before its driver waits for the server: the
// device has started, and takes samples as it plays them, once it asks again.
constexpr int kStartedAfterAsks = 2;
// How often the thread looks at an open device: whether it was lost, stalled or has been idle.
constexpr std::chrono::milliseconds kDeviceCheckInterval{100};
// The user's choice of SDL's driver, which is then the only one tried.
constexpr char kDriverVariable[] = "SDL_AUDIODRIVER";

bool DriverNamedByUser() {
    const char* named = std::getenv(kDriverVariable);
    return named != nullptr && named[0] != '\0';
}

} // namespace

THook<std::function<void()>> SoundConversionHook;

// Between the caller's thread, the device thread and SDL's thread, all under `mutex`. Nobody
// calls into SDL while holding it: SDL's thread takes it in the fill routine.
struct SoundDevice::Shared {
    explicit Shared(const SoundDeviceRequest& r) : request(r), userDriver(DriverNamedByUser()) {}

    static void FillCallback(void* self, Uint8* out, int length) {
        static_cast<Shared*>(self)->Fill(out, length);
    }

    void Fill(Uint8* out, int length) {
        int filled = 0;
        Uint8 silence = 0;
        {
            const std::lock_guard lock(mutex);
            silence = spec.silence;
            const auto now = Clock::now();
            lastAsked = now;
            if (asks < kStartedAfterAsks)
                ++asks;
            if (sound) {
                if (!firstTaken && Started())
                    firstTaken = now;
                // Asked again: the previous period has gone to the driver.
                if (sound->Exhausted() && periodsSinceEnd < kHeardAfterPeriods)
                    ++periodsSinceEnd;
                filled = sound->Fill(out, length);
            }
        }
        std::memset(out + filled, silence, static_cast<size_t>(length - filled));
    }

    bool Started() const { return asks >= kStartedAfterAsks; }

    // Not heard to its end before the device has asked for its last samples and a few periods
    // after, nor before its length has gone by since its first samples were taken, and the
    // device's latency after that: a server with a deep buffer takes them long before it plays
    // them.
    bool Audible(Clock::time_point now) const {
        if (!sound)
            return false;
        return periodsSinceEnd < kHeardAfterPeriods || !firstTaken || now < *firstTaken + playsFor;
    }

    const SoundDeviceRequest request;
    const bool userDriver;
    std::mutex mutex;
    std::condition_variable changed;

    // From the caller to the device thread.
    std::shared_ptr<const DecodedWave> wave; // not yet taken by the device thread
    Ticket submitted = 0;                    // the latest sound handed over; a Stop counts as one
    bool closing = false;

    // From the device thread.
    Phase phase = Phase::Closed;
    Clock::time_point busySince{};
    Clock::time_point retryAt{};
    SDL_AudioSpec spec{}; // set before the phase becomes Open, then constant while open
    Ticket settled = 0;
    bool settledPlays = false;
    bool converting = false;  // a sound taken, on its way into the device
    Ticket convertingFor = 0; // which one: a Stop since then drops it when it arrives
    bool ended = false;       // the thread is done with SDL
    bool givingUp = false;    // closing a device that was lost, stalled or never started

    // With SDL's thread.
    std::unique_ptr<SoundStream> sound;
    Ticket sounding = 0;
    int periodsSinceEnd = 0;
    Clock::time_point lastAsked{};
    Clock::time_point opened{};
    int asks = 0;                                // since the open, up to kStartedAfterAsks
    std::optional<Clock::time_point> firstTaken; // when the started device first took of it
    Clock::duration playsFor{};                  // its length and the device's latency
};

namespace {

// The device thread's own part: the open device and when it was last busy.
class DeviceThread {
public:
    explicit DeviceThread(SoundDevice::Shared& shared) : s_(shared) {}
    void Run();

private:
    using Lock = std::unique_lock<std::mutex>;

    void Open(Lock& lock);
    // Gives up a device that was lost, stalled or never started, and closes an idle one.
    void Check(Lock& lock);
    void Close(Lock& lock);
    void Refuse(Lock& lock);
    void Install(Lock& lock);

    SoundDevice::Shared& s_;
    std::optional<OpenSdlDevice> device_;
    Clock::time_point lastBusy_{};
    Clock::duration retryWait_ = kFirstRetryWait;
};

} // namespace

SoundDevice::SoundDevice(const SoundDeviceRequest& request)
    : shared_(std::make_shared<Shared>(request)) {
    // Set before the thread starts: SDL's hints are not guarded against threads that read them
    // meanwhile. Qt owns the process's signals and the pulse/pipewire stream gets our name.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kProgramTitle);
    // The thread holds the shared state: it outlives this object when Close gives up on it.
    thread_ = std::thread(&SoundDevice::Run, shared_);
}

SoundDevice::~SoundDevice() {
    Close(kSoundCloseLimit);
}

SoundDevice::Ticket SoundDevice::Submit(std::shared_ptr<const DecodedWave> wave) {
    const std::lock_guard lock(shared_->mutex);
    shared_->wave = std::move(wave);
    const Ticket ticket = ++shared_->submitted;
    shared_->changed.notify_all();
    return ticket;
}

void SoundDevice::Stop() {
    std::unique_ptr<SoundStream> stopped;
    std::shared_ptr<const DecodedWave> forgotten;
    {
        const std::lock_guard lock(shared_->mutex);
        forgotten = std::exchange(shared_->wave, nullptr);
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
    status.busySince = s.busySince;
    status.retryAt = s.retryAt;
    status.settled = s.settled;
    status.settledPlays = s.settledPlays;
    status.waiting = s.wave != nullptr || (s.converting && s.convertingFor == s.submitted);
    status.audible = s.Audible(Clock::now());
    status.sounding = s.sounding;
    status.stalled = s.givingUp || (s.phase == Phase::Open && s.Started() &&
                                    Clock::now() - s.lastAsked > kStalledDevice);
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
    DeviceThread(*shared).Run();
}

void DeviceThread::Run() {
    Lock lock(s_.mutex);
    const auto due = [this] { return s_.closing || s_.wave != nullptr; };
    for (;;) {
        if (device_)
            s_.changed.wait_for(lock, kDeviceCheckInterval, due);
        else
            s_.changed.wait(lock, due);
        if (s_.closing)
            break;
        if (device_)
            Check(lock);
        if (!s_.wave)
            continue;
        if (!device_) {
            if (s_.phase == SoundDevice::Phase::Failed && Clock::now() < s_.retryAt) {
                Refuse(lock);
                continue;
            }
            Open(lock);
            continue; // the sound may have been stopped or replaced meanwhile
        }
        Install(lock);
    }
    std::unique_ptr<SoundStream> last;
    if (device_) {
        lock.unlock();
        CloseSdlDevice(*device_);
        lock.lock();
    }
    last = std::move(s_.sound);
    std::shared_ptr<const DecodedWave> forgotten = std::exchange(s_.wave, nullptr);
    lock.unlock();
    // Not a thread SDL made: what SDL keeps for it (its last error) is freed here.
    SDL_TLSCleanup();
    last.reset();
    forgotten.reset();
    lock.lock();
    s_.ended = true;
    s_.changed.notify_all();
}

void DeviceThread::Open(Lock& lock) {
    s_.phase = SoundDevice::Phase::Busy;
    s_.busySince = Clock::now();
    s_.changed.notify_all();
    SDL_AudioSpec wanted{};
    wanted.freq = s_.request.rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(s_.request.channels);
    wanted.samples = static_cast<Uint16>(s_.request.frames);
    wanted.callback = &SoundDevice::Shared::FillCallback;
    wanted.userdata = &s_;
    lock.unlock();
    device_ = OpenSdlOutput(wanted, s_.userDriver);
    lock.lock();
    const auto now = Clock::now();
    if (!device_) {
        s_.phase = SoundDevice::Phase::Failed;
        s_.retryAt = now + retryWait_;
        retryWait_ = std::min<Clock::duration>(2 * retryWait_, kLongestRetryWait);
        s_.changed.notify_all();
        return;
    }
    retryWait_ = kFirstRetryWait;
    s_.spec = device_->spec;
    s_.opened = now;
    s_.asks = 0;
    lastBusy_ = now;
    s_.phase = SoundDevice::Phase::Open;
    s_.changed.notify_all();
    lock.unlock();
    SDL_PauseAudioDevice(device_->id, 0);
    lock.lock();
}

void DeviceThread::Check(Lock& lock) {
    const SDL_AudioDeviceID id = device_->id;
    lock.unlock();
    // Stopped: SDL's driver lost its server (or the device) and feeds nothing any more.
    const bool lost = SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED;
    lock.lock();
    const auto now = Clock::now();
    // A server may be slow to start pulling a new stream; once it has, silence is a stall.
    const bool stalled = s_.Started() && now - s_.lastAsked > kStalledDevice;
    const bool neverStarted = !s_.Started() && now - s_.opened > kDeviceNeverStarted;
    if (lost || stalled || neverStarted) {
        if (s_.sound && s_.settled == s_.sounding)
            s_.settledPlays = false; // it will not be heard
        s_.givingUp = true;
        Close(lock);
        s_.givingUp = false;
        return;
    }
    if (s_.wave || s_.converting || s_.Audible(now)) {
        lastBusy_ = now;
        return;
    }
    if (now - lastBusy_ >= kIdleDeviceClose)
        Close(lock);
}

void DeviceThread::Close(Lock& lock) {
    std::unique_ptr<SoundStream> dropped = std::move(s_.sound);
    s_.phase = SoundDevice::Phase::Busy;
    s_.busySince = Clock::now();
    s_.changed.notify_all();
    const OpenSdlDevice device = *device_;
    device_.reset();
    lock.unlock();
    CloseSdlDevice(device);
    dropped.reset();
    lock.lock();
    s_.phase = SoundDevice::Phase::Closed;
    s_.changed.notify_all();
}

void DeviceThread::Refuse(Lock& lock) {
    std::shared_ptr<const DecodedWave> wave = std::exchange(s_.wave, nullptr);
    s_.settled = s_.submitted;
    s_.settledPlays = false;
    s_.changed.notify_all();
    lock.unlock();
    wave.reset();
    lock.lock();
}

void DeviceThread::Install(Lock& lock) {
    std::shared_ptr<const DecodedWave> wave = std::exchange(s_.wave, nullptr);
    const SoundDevice::Ticket ticket = s_.submitted;
    const SDL_AudioSpec spec = s_.spec;
    s_.converting = true;
    s_.convertingFor = ticket;
    lock.unlock();
    if (const std::function<void()>& hook = SoundConversionHook.Get())
        hook();
    const Clock::duration length = wave->Length();
    std::unique_ptr<SoundStream> sound = SoundStream::Create(std::move(wave), spec);
    lock.lock();
    s_.converting = false;
    if (s_.submitted == ticket) { // not stopped nor replaced while it was converted
        s_.settled = ticket;
        s_.settledPlays = sound != nullptr;
        if (sound) {
            std::swap(s_.sound, sound); // `sound` is now the one cut off
            s_.sounding = ticket;
            s_.periodsSinceEnd = 0;
            s_.firstTaken.reset();
            const auto period = std::chrono::duration<double>(static_cast<double>(spec.samples) /
                                                              static_cast<double>(spec.freq));
            s_.playsFor =
                length + std::chrono::duration_cast<Clock::duration>(kHeardAfterPeriods * period);
            lastBusy_ = Clock::now();
        }
    }
    s_.changed.notify_all();
    lock.unlock();
    sound.reset();
    lock.lock();
}
