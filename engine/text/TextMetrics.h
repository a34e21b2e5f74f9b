// Text metrics: the one small interface through which labels measure text. Two providers
// stand behind it: a deterministic model (headless runs and tests, so that layouts can be
// computed by hand) and the real font through SDL_ttf (windowed runs). A label takes its
// provider when it is made and keeps it, so its size never changes under it.
#pragma once
#include <string_view>

namespace engine {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    /// Width in design pixels of one line of UTF-8 text (no line breaks in it).
    virtual float lineWidth(std::string_view line) const = 0;
    /// Distance in design pixels from one line to the next.
    virtual float lineHeight() const = 0;
};

}  // namespace engine
