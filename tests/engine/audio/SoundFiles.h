#pragma once

#include <string>

// Sound files made by the tests themselves.

// `frames` frames of a 440 Hz tone at half scale, as Ogg Vorbis; false when
// the encoder refuses the rate or channel count.
bool writeOggTone(const std::string& path, int channels, long rate, long frames);

// `frameCount` MPEG-1 Layer III frames of silence (1152 samples each,
// 44,100 Hz, 128 kbit/s), mono or stereo, with no tag.
void writeSilentMp3(const std::string& path, int frameCount, bool stereo);
