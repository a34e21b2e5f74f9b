// The real text metrics: widths and line distance of an opened font face (SDL_ttf). The
// same font file gives the same sizes on every machine with the same libraries.
#pragma once
#include <memory>

#include "engine/text/FontFace.h"
#include "engine/text/TextMetrics.h"

namespace engine {

class FontTextMetrics : public TextMetrics {
public:
    /// Metrics of face (not null).
    explicit FontTextMetrics(std::shared_ptr<FontFace> face);
    /// The face's width of line.
    float lineWidth(std::string_view line) const override;
    /// The face's line skip.
    float lineHeight() const override;
    /// The face measured.
    const std::shared_ptr<FontFace>& face() const { return face_; }

private:
    std::shared_ptr<FontFace> face_;
};

}  // namespace engine
