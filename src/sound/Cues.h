#pragma once
// The saver's sound cues: a cue that is switched on plays in the background.

void PlayCue(const char* file, bool flag);
// Silences whatever cue still plays.
void StopCues();
