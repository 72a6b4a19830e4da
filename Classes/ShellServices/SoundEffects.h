#pragma once

// The one way panels play their hover, click and alert sounds: once, at full
// volume, and only while the user's sound switch is on. The sound's id, or
// -1 (nothing played) when the switch is off, the path is null or the audio
// engine refuses it.
int playEffectIfEnabled(const char* path);

// Loads the sounds played most (hover, click, alert) ahead of their first use,
// from the files start-up copies into the writable folder.
void preloadEffects();
