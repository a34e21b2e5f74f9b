// The deterministic text model: every code point below U+1100 advances size / 2, every
// other (CJK, kana, Hangul...) advances size; lines are ceil(1.2 x size) apart. Tests and
// headless runs measure with it, so a label's size can be worked out on paper.
#pragma once
#include "engine/text/TextMetrics.h"

namespace engine {

class ModelTextMetrics : public TextMetrics {
public:
    /// The model for a font of size points.
    explicit ModelTextMetrics(float size);
    /// Sum of the advances of the code points of line.
    float lineWidth(std::string_view line) const override;
    /// ceil(1.2 x size).
    float lineHeight() const override { return lineHeight_; }

private:
    float size_;
    float lineHeight_;
};

}  // namespace engine
