// XML property lists (frame lists, particle descriptions) read into engine values:
// dict -> ValueMap, array -> ValueVector, string/date/data -> text, integer -> int (or a
// double when it does not fit), real -> double, true/false -> bool. Asset files are
// outside input: no entity is ever fetched, nesting is limited, and a malformed file gives
// one warning naming it and a null value.
#pragma once
#include <string>

#include "engine/base/Value.h"

namespace engine {

/// Deepest nesting of dicts and arrays accepted.
constexpr int kMaxPropertyListDepth = 64;

/// Reads the property list name (resolved through the asset locator); null on any failure.
Value readPropertyList(const std::string& name);
/// Parses property-list XML; nameForLog names the source in the one warning a failure gives.
Value parsePropertyList(const std::string& xml, const std::string& nameForLog);

}  // namespace engine
