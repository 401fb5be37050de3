#pragma once
// A sound output for tests: plays nothing and records every call, so a test can check which
// cues were played, with which flags, in which order and at which moment (an on-play callback
// can look at the program's state while the call is made).

#include "SoundOutput.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct SoundCall {
    std::string file;      // as passed; "(null)" for a null pointer
    unsigned flags = 0;    // SND_SYNC or SND_ASYNC (or whatever was passed)
    unsigned sequence = 0; // 1 for the first call to this output, counting every Play and Stop
};

class RecordingSoundOutput : public SoundOutput {
public:
    using OnPlay = std::function<void(const char* file, unsigned flags)>;
    // Called inside each Play, e.g. to note whether the window is visible yet or which tick it is.
    void SetOnPlay(OnPlay onPlay) { onPlay_ = std::move(onPlay); }
    // What Play returns (a file that played, or not); true unless set.
    void SetPlayResult(bool result) { playResult_ = result; }
    // What IsPlaying reports until the next Stop; false unless set.
    void SetPlaying(bool playing) { playing_ = playing; }

    bool Play(const char* file, unsigned flags) override {
        SoundCall call;
        call.file = file != nullptr ? file : "(null)";
        call.flags = flags;
        call.sequence = ++sequence_;
        calls_.push_back(std::move(call));
        if (onPlay_)
            onPlay_(file, flags);
        return playResult_;
    }
    bool IsPlaying() override { return playing_; }
    void Stop() override {
        playing_ = false;
        stops_.push_back(++sequence_);
    }

    const std::vector<SoundCall>& Calls() const { return calls_; }
    // How many Play calls named `file`.
    size_t PlaysOf(const std::string& file) const {
        size_t n = 0;
        for (const SoundCall& call : calls_)
            n += call.file == file;
        return n;
    }
    // Sequence numbers of the Stop calls.
    const std::vector<unsigned>& Stops() const { return stops_; }
    void Clear() {
        calls_.clear();
        stops_.clear();
        sequence_ = 0;
    }

private:
    OnPlay onPlay_;
    bool playResult_ = true;
    bool playing_ = false;
    unsigned sequence_ = 0;
    std::vector<SoundCall> calls_;
    std::vector<unsigned> stops_;
};
