// Which sprite sheets are loaded when. A few stay loaded for the whole run, each scene
// kind has its own set, and each level its monster sheets. The loading screen calls these
// at every change of scene: load the next kind's set, then unload the current kind's.
// Unloading a sheet removes its frames from the frame cache, then its texture from the
// texture cache, in that order.
#pragma once
#include <string>

#include "engine/base/Ref.h"

class PlistManager : public engine::Ref {
public:
    /// The one instance, made on first use and never freed.
    static PlistManager* getInstance();

    /// "Loading": once at launch, never unloaded.
    void loadDataLoading();
    /// The resident sheets, added again by every loading screen.
    void loadDataGame();
    void loadDataMenu();
    void removeDataMenu();
    void loadDataShop();
    void removeDataShop();
    void loadDataMap();
    void removeDataMap();
    void loadDataHighScore();
    void removeDataHighScore();
    void loadDataHelp();
    void removeDataHelp();
    /// Unloads every level's monster sheets, purges unused textures, then loads level's (1..7).
    void loadDataQuai(int level);
    /// Unloads the monster sheets of all seven levels, row by row.
    void removeDataQuai();
    void loadDataQuaiLevel1();
    void loadDataQuaiLevel2();
    void loadDataQuaiLevel3();
    void loadDataQuaiLevel4();
    void loadDataQuaiLevel5();
    void loadDataQuaiLevel6();
    void loadDataQuaiLevel7();
    /// Kept for the conversation sheets' callers; nothing calls them and they do nothing.
    void loadDataNoiChuyen();
    void removeDataNoiChuyen();

    /// Adds the frames of "<base>.plist".
    static void loadSheet(const std::string& base);
    /// Removes the frames of "<base>.plist", then the texture "<base>.pvr.ccz".
    static void removeSheet(const std::string& base);

private:
    PlistManager() = default;
};
