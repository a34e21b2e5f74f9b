// Drawing routines of the stand-in pictures, chosen by each manifest line's look. Every
// picture gets its name written small, so that a tester sees which frame is shown.
#pragma once
#include <map>
#include <string>

#include "Canvas.h"
#include "Manifest.h"
#include "Text.h"

namespace assetgen {

using Look = void (*)(Canvas&, const Picture&, Text&);

/// Draws p into out (sized p.width x p.height); false with a message for an unknown look.
bool drawPicture(const Picture& p, Text& text, Canvas& out, std::string& error);

/// The name of p written small along its bottom edge (skipped on tiny pictures).
void nameTag(Canvas& c, const Picture& p, Text& text);
/// p's "caption" centred on (cx, cy), as large as fits maxWidth and sizePx.
void caption(Canvas& c, const Picture& p, Text& text, float cx, float cy, float maxWidth, int sizePx,
             Color fill = Color{1, 1, 1, 1});
/// Animation phase of p in 0..1 (frame / frameCount).
float phase(const Picture& p);

// Each group of looks adds its routines to the table.
void addUiLooks(std::map<std::string, Look>& table);
void addHeroLooks(std::map<std::string, Look>& table);
void addMonsterLooks(std::map<std::string, Look>& table);
void addSceneryLooks(std::map<std::string, Look>& table);

}  // namespace assetgen
