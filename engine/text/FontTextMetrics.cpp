/*
 * Answers layout's questions about width and line distance from one shared FontStack, turning
 * whole pixels into floats.
 */
#include "engine/text/FontTextMetrics.h"

#include <utility>

namespace engine {

FontTextMetrics::FontTextMetrics(std::shared_ptr<FontStack> font) : font_(std::move(font)) {}

float FontTextMetrics::lineWidth(std::string_view line) const { return float(font_->lineWidth(line)); }

float FontTextMetrics::lineHeight() const { return float(font_->lineSkip()); }

}  // namespace engine
