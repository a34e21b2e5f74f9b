// Drawing a laid-out text into pixels: each line rendered by its font (run by run, see
// FontStack) and placed in
// the box by the alignment; whatever falls outside the box is clipped. Glyphs are white
// on transparent, so the label tints them with its colour when drawing and a colour
// change never needs new pixels.
#pragma once
#include "engine/io/Image.h"
#include "engine/text/FontStack.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextLayout.h"

namespace engine {

/// The pixels of layout (its box rounded up to whole pixels) drawn with font; empty when
/// the box is empty.
Image rasterizeText(const TextLayout& layout, const FontStack& font, TextHAlignment hAlign, TextVAlignment vAlign);

}  // namespace engine
