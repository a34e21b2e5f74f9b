// The real text metrics: widths and line distance of a font and its fallbacks (SDL_ttf),
// measured run by run as they are drawn. The same font files give the same sizes on every
// machine with the same libraries.
#pragma once
#include <memory>

#include "engine/text/FontStack.h"
#include "engine/text/TextMetrics.h"

namespace engine {

class FontTextMetrics : public TextMetrics {
public:
    /// Metrics of font (not null).
    explicit FontTextMetrics(std::shared_ptr<FontStack> font);
    /// The font's width of line, run by run.
    float lineWidth(std::string_view line) const override;
    /// The font's line skip.
    float lineHeight() const override;
    /// The font measured.
    const std::shared_ptr<FontStack>& font() const { return font_; }

private:
    std::shared_ptr<FontStack> font_;
};

}  // namespace engine
