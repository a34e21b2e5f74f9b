// The story's dialogue box: a speech frame, the two speakers' portraits, a label on which
// the current line is typed one character every 0.05 s, and a next button that steps
// through the lines on touch-down. After the last line a level conversation (Win, Lose,
// Pass) hands over to the shop and asks the host for a full-screen advert; the intro
// conversation empties the box and shows the help picture, whose touch leaves for the
// shop (or back to the menu when the intro came from Help).
//
// One dialogue is live at a time: the box's running state (line, typed characters,
// language, the frame, portraits and label) lives in its file, and creating a dialogue
// resets it. The caller places the dialogue and adds it to its layer.
#pragma once
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"  // Sprite holds its frame and texture by RefPtr
#include "engine/ui/Widget.h"

class Dialogue : public engine::Sprite {
public:
    /// The conversation kinds.
    enum class DialogType : int { Win = 0, Lose = 1, Pass = 2, Intro = 3 };

    /// A dialogue of kind (level: 1..6 for Pass; help: the intro came from the menu's
    /// Help button), showing its first line; handed to the release pool, or null when
    /// its initialisation fails. Neither placed nor added anywhere.
    static Dialogue* createDialog(DialogType kind, int level, bool help);
    ~Dialogue() override;

    /// The sprite's own initialiser (the factory does not use it): schedules the typewriter.
    bool init() override;
    /// The typewriter: one more character of the line every 0.05 s, at most one a frame.
    void update(float dt) override;

    virtual std::string getTextDialog();
    virtual void setTextDialog(const std::string& text);
    virtual DialogType getDialogType();
    virtual void setDialogType(DialogType kind);
    virtual std::string getCharacterFileName();
    virtual void setCharacterFileName(const std::string& fileName);
    virtual bool getIsGravityLeft();
    virtual void setIsGravityLeft(bool left);
    /// Builds the box for the conversation of kind and starts typing its first line. True.
    virtual bool initDialog(DialogType kind, int level, bool help);

    /// The next button's call-back: on touch-down it grows to 1.2 and the next line comes.
    void clickNext(engine::Widget* sender, engine::Widget::TouchEventType type);
    /// Shows the next line; on the last line, ends the conversation.
    void nextDialog();
    /// Shows line whole at once; 0.05 s later typing starts again from its first character.
    void changeText(const std::string& line);
    /// The first n characters (code points) of a UTF-8 text; a character is never cut.
    static std::string substr(const std::string& text, int n);

    /// Replaces speaker 1's portrait with a picture file (no caller in the game).
    void changeCharacter1FileName(const std::string& file, bool left);
    /// Replaces speaker 2's portrait with a picture file (no caller in the game).
    void changeCharacter2FileName(const std::string& file, bool left);
    /// Moves speaker 1's portrait to the left or right edge of the box.
    void changeCharacterGravity(bool left);

protected:
    Dialogue() = default;

private:
    /// The help picture that closes the intro conversation, on the dialogue's parent.
    void showHelpPicture();

    std::string textDialog;
    DialogType dialogType = DialogType::Win;
    std::string characterFileName;  // stays empty; nothing reads it
    bool isGravityLeft = false;
};
