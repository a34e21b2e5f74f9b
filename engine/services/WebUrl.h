// The one test of an address that may leave the program, shared by the HTTP client and
// the browser opener: only web addresses go out. Anything else (file:, javascript:,
// intent:, a bare path, text with a control character or a blank in it) is refused
// before a socket or a process sees it.
#pragma once
#include <string>

namespace engine {

/// True for "http://" or "https://" (scheme in any case) followed by a host, with no
/// control character, blank or DEL anywhere in the text.
bool isWebUrl(const std::string& url);

}  // namespace engine
