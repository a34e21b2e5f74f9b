/*
 * Returns the studio's addresses from macros set by the build, one for each accessor. If even one
 * of the six is undefined, compilation stops at the error above the accessors, and a changed
 * address takes effect only after this file is compiled again.
 */
#include "game/frontend/StudioLinks.h"

// game/CMakeLists.txt defines the six addresses for this file alone.
#if !defined(BRIGHTFALL_MORE_GAMES_URL) || !defined(BRIGHTFALL_RATE_URL) || !defined(BRIGHTFALL_FACEBOOK_URL) || \
    !defined(BRIGHTFALL_TWITTER_URL) || !defined(BRIGHTFALL_STUDIO_WEBSITE) || !defined(BRIGHTFALL_STUDIO_EMAIL)
#error "the studio's addresses are build settings: configure with CMake"
#endif

const char* StudioLinks::moreGames() { return BRIGHTFALL_MORE_GAMES_URL; }
const char* StudioLinks::rate() { return BRIGHTFALL_RATE_URL; }
const char* StudioLinks::facebook() { return BRIGHTFALL_FACEBOOK_URL; }
const char* StudioLinks::twitter() { return BRIGHTFALL_TWITTER_URL; }
const char* StudioLinks::website() { return BRIGHTFALL_STUDIO_WEBSITE; }
const char* StudioLinks::email() { return BRIGHTFALL_STUDIO_EMAIL; }
