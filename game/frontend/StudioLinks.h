// The addresses the front end opens or shows: the store pages behind the menu's More-games
// and Rate buttons, the studio's Facebook and Twitter pages, and the web and mail
// addresses of the info card. They are build settings (game/CMakeLists.txt), so a release
// can point them elsewhere without touching the code.
#pragma once

class StudioLinks {
public:
    /// The store's page of the studio's other games.
    static const char* moreGames();
    /// This game's page in the store, where it is rated.
    static const char* rate();
    /// The studio's Facebook page.
    static const char* facebook();
    /// The studio's Twitter page.
    static const char* twitter();
    /// The studio's web address as the info card shows it.
    static const char* website();
    /// The studio's mail address as the info card shows it.
    static const char* email();
};
