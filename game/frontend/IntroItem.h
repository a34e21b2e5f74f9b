// The intro story's moving page: an empty sprite holding the page text, which rises from
// below the screen's bottom edge to beyond its top at 60 points a second over the page's
// background. The player can hold the text and drag it up and down; letting go resumes
// the scroll from there, or turns the page when the text is already past the top. A skip
// button turns the page too. After the third page the intro conversation closes the story.
//
// One intro is live at a time: the page index, the label, the background, the skip button
// and the drag points live in this class's file, and createView resets the page index.
// The item must be on its layer before createView, which adds the background and the
// skip button beside it.
#pragma once
#include <string>

#include "engine/input/Event.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"  // Sprite holds its frame and texture by RefPtr
#include "engine/ui/Widget.h"

namespace engine {
class Touch;
}

class IntroItem : public engine::Sprite {
public:
    /// The drag state of the page text.
    enum IntroItemState { Grabbed = 0, Ungrabbed = 1 };

    /// A new item (help: the intro came from the menu's Help button); handed to the
    /// release pool, or null when its initialisation fails.
    static IntroItem* createIntro(bool help);
    ~IntroItem() override;

    /// An item of the same texture with the same drag state, position and anchor.
    virtual IntroItem* clone();
    /// Initialises the empty sprite and keeps the help flag. True.
    virtual bool initIntro(bool help);

    /// Initialises with a texture; the text then scrolls by itself.
    bool initWithTexture(engine::Texture* texture) override;
    void onEnter() override;
    void onExit() override;

    /// Builds the page label, the background and the skip button, and starts page 0.
    void createView();
    /// The next page, or after the third the intro conversation; nothing after that.
    void nextIntro();
    /// Adds the skip button beside the item (frame by language).
    void addNextButton();
    /// The skip button's call-back: the next page when the touch ends.
    void skipIntro(engine::Widget* sender, engine::Widget::TouchEventType type);

    /// Grabs the text (or turns the page from the skip button's area).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    /// Moves the held text with the finger, vertically.
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    /// Lets the text go: it scrolls on from there, or the page turns when it is past the top.
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Every touch counts as inside the item.
    bool containsTouchLocation(engine::Touch* touch);

    /// The text with every occurrence of pattern replaced, left to right; an inserted
    /// replacement is never searched again, and an empty pattern changes nothing.
    static std::string ReplaceAll(std::string text, const std::string& pattern, const std::string& replacement);
    /// The page shown: -1 before the first, 0..2 the pages, 3 once the conversation is up.
    static int getCurrentIntroIndex();

    /// The drag state.
    IntroItemState getIntroItemState() const { return state; }

protected:
    IntroItem() = default;

private:
    /// Scrolls the item from where it is to top at the intro's speed, then turns the page.
    void scrollTo(float top);
    /// The height the item must reach for the whole text to have left the screen.
    float scrollTop() const;

    IntroItemState state = Ungrabbed;
};
