#include "Cues.h"

#include "SoundFunction.h"

void PlayCue(const char* file, bool flag) {
    if (!flag)
        return;
    // A cue that cannot play is not worth telling the user about.
    (void)sndPlaySound(file, SND_ASYNC);
}

void StopCues() {
    CurrentSoundOutput().Stop();
}
