/*
 * Answers each measurement by asking one shared font face and converting its result to float.
 */
#include "engine/text/FontTextMetrics.h"

#include <utility>

namespace engine {

FontTextMetrics::FontTextMetrics(std::shared_ptr<FontFace> face) : face_(std::move(face)) {}

float FontTextMetrics::lineWidth(std::string_view line) const { return float(face_->lineWidth(line)); }

float FontTextMetrics::lineHeight() const { return float(face_->lineSkip()); }

}  // namespace engine
