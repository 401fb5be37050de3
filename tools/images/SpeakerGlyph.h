#pragma once

#include "IndexedImage.h"

namespace images {

inline constexpr int kGlyphSize = 16;

// The sound-file button's glyph: a grey loudspeaker sending blue waves, on dark yellow.
// The bottom-left pixel is background: buttons take its colour as transparent.
IndexedImage drawSpeakerGlyph();

} // namespace images
