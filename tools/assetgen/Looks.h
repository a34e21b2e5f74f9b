// Drawing routines of the stand-in pictures, chosen by each manifest line's look. On
// request every picture also gets its own name written small along its bottom edge, so that
// a tester checking a layout sees which frame is shown; the shipped pack has no name tags.
#pragma once
#include <map>
#include <string>

#include "Canvas.h"
#include "Manifest.h"
#include "Text.h"

namespace assetgen {

using Look = void (*)(Canvas&, const Picture&, Text&);

/// Draws p into out (sized p.width x p.height), with its name tag when nameTags is true;
/// false with a message for an unknown look or a text that does not fit at its size.
bool drawPicture(const Picture& p, Text& text, Canvas& out, std::string& error, bool nameTags = false);

/// The name of p written small along its bottom edge (skipped on tiny pictures).
void nameTag(Canvas& c, const Picture& p, Text& text);
/// p's "caption" centred on (cx, cy), as large as fits maxWidth and sizePx, in white or in
/// near-black, whichever stands out more from ground (the colour behind the text), with an
/// outline of the other.
void caption(Canvas& c, const Picture& p, Text& text, float cx, float cy, float maxWidth, int sizePx, Color ground);
/// p's "caption" centred on (cx, cy) as caption() does, in the given ink with a dark outline
/// (titles in gold on dark grounds).
void captionInk(Canvas& c, const Picture& p, Text& text, float cx, float cy, float maxWidth, int sizePx, Color ink);
/// White or near-black, whichever has the higher contrast ratio against ground.
Color inkFor(Color ground);
/// Animation phase of p in 0..1 (frame / frameCount).
float phase(const Picture& p);

// Each group of looks adds its routines to the table.
void addUiLooks(std::map<std::string, Look>& table);
void addHeroLooks(std::map<std::string, Look>& table);
void addMonsterLooks(std::map<std::string, Look>& table);
void addSceneryLooks(std::map<std::string, Look>& table);

}  // namespace assetgen
