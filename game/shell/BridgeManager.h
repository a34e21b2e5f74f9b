// The game's only way to its host: banner, full-screen advert and exit prompt. Every
// function is fire and forget and returns at once when there is no host to reach.
#pragma once

class BridgeManager {
public:
    /// Shows the banner advert.
    static void createBanner();
    /// Hides the banner advert.
    static void removeBanner();
    /// Shows a full-screen advert.
    static void showInterstitial();
    /// Lets the host ask whether the player wants to leave the game.
    static void alertClickBack();
    /// Does nothing; the launch order calls it right after createBanner.
    static void createIntersitial();
    /// Does nothing, and nothing calls it.
    static void checkShowBanner();
};
