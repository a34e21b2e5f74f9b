#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TextInput.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;

namespace {

// Writes every delegate call into a shared log, prefixed with the box's name.
class RecordingDelegate : public EditBoxDelegate {
public:
    // Holds the log by reference, so the log must outlive the delegate. Here it belongs to the
    // fixture, while the delegates are locals of a test.
    RecordingDelegate(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void editBoxEditingDidBegin(EditBox*) override { log_.push_back(name_ + " began"); }
    void editBoxEditingDidEnd(EditBox*) override { log_.push_back(name_ + " ended"); }
    // The text is the box's whole content, not the piece just typed: typing "h" after "An" logs
    // "changed Anh".
    void editBoxTextChanged(EditBox*, const std::string& text) override { log_.push_back(name_ + " changed " + text); }
    void editBoxReturn(EditBox*) override { log_.push_back(name_ + " return"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class EditBoxTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addFrame("box.png", 60, 60);
    }
    // A 380 x 70 box centred at (480, 320) with a 20-character limit, editing at once.
    EditBox* box(RecordingDelegate* delegate = nullptr, bool edit = true) {
        EditBox* b = EditBox::create(Size(380, 70), "box.png");
        b->setMaxLength(20);
        b->setDelegate(delegate);
        b->setPosition(480, 320);
        scene->addChild(b);
        // Comes last because the tap needs the box in the scene at its final place, and a delegate
        // already set to hear the begin.
        if (edit) tap(Vec2(480, 320));
        return b;
    }
    TextInput& keyboard() { return TextInput::instance(); }
};

}  // namespace

TEST_F(EditBoxTest, TheLimitCountsCharactersAndRefusesWholeInputBeyondIt) {
    struct Case {
        const char* name;
        std::string before, typed;
        bool accepted;
    } cases[] = {
        {"Vietnamese, 20 characters in 28 bytes", "", "Nguyễn Thị Minh Khai", true},
        {"Vietnamese, one more", "Nguyễn Thị Minh Khai", "a", false},
        {"Japanese, 20 characters in 60 bytes", "", "やまだたろうやまだたろうやまだたろうやま", true},
        {"two characters where one fits: refused whole", "やまだたろうやまだたろうやまだたろうや", "ま!", false},
        {"two characters where two fit", "やまだたろうやまだたろうやまだたろう", "ởi", true},
    };
    for (const Case& c : cases) {
        EditBox* b = box();
        // Text set by the program doesn't pass through the keyboard, so it prepares the case
        // without using the input being tested.
        b->setText(c.before);
        keyboard().insertText(c.typed);
        EXPECT_EQ(b->getText(), c.accepted ? c.before + c.typed : c.before) << c.name;
        // Too wide for the box (20 px a Japanese character at size 20), a text shows its end.
        const Label* shown = b->getTextLabel();
        const float width = shown->getContentSize().width;
        // With 8 px kept free on both sides, 380 - 16 = 364 px are left for text. A wider one ends
        // at 380 - 8 = 372: 20 Japanese characters are 400 px wide and start at -28, so their
        // beginning is cut off.
        EXPECT_EQ(shown->getPositionX(), width > 364 ? 372 - width : 8) << c.name;
        b->removeFromParent();
    }
}

TEST_F(EditBoxTest, DeletingTakesAWholeCharacterAndBadBytesAreRefused) {
    EditBox* b = box();
    keyboard().insertText("Tên やま");
    keyboard().deleteBackward();
    EXPECT_EQ(b->getText(), "Tên や");
    // These three take "や", the space and "n". The "ê" has more than one byte and must stay whole.
    keyboard().deleteBackward();
    keyboard().deleteBackward();
    keyboard().deleteBackward();
    EXPECT_EQ(b->getText(), "Tê");
    keyboard().insertText("\xe3\x81");      // a cut character
    keyboard().insertText("\x80\x80\x80");  // continuation bytes alone would count as nothing
    EXPECT_EQ(b->getText(), "Tê");
    // One warning for each of the two refused inputs.
    EXPECT_EQ(warningCountTotal(), 2);
    // The program's own text is cut to the limit, at a character boundary.
    b->setText("あいうえおかきくけこさしすせそたちつてとなにぬ");
    // The 23 characters lose their last three. Typed text over the limit is refused whole, while
    // text from the program is shortened.
    EXPECT_EQ(b->getText(), "あいうえおかきくけこさしすせそたちつてと");
}

TEST_F(EditBoxTest, TheDelegateHearsBeganChangedReturnEndedInThatOrder) {
    RecordingDelegate d(log, "name");
    // Not editing yet, so the placeholder and the refused input can be checked before the first
    // tap.
    EditBox* b = box(&d, false);
    b->setPlaceholder("Enter your name");
    EXPECT_TRUE(b->getPlaceholderLabel()->isVisible());
    EXPECT_FALSE(keyboard().insertText("x"));  // nobody has the keyboard yet
    tap(Vec2(300, 320));  // inside the box (it spans x 290..670)
    ASSERT_TRUE(b->isEditing());
    keyboard().insertText("An");
    keyboard().insertText("h");
    EXPECT_FALSE(b->getPlaceholderLabel()->isVisible());
    EXPECT_EQ(b->getTextLabel()->getString(), "Anh");
    // The return key also ends the editing, and the delegate hears "return" before "ended". The
    // text stays in the box.
    keyboard().returnKey();
    EXPECT_FALSE(b->isEditing());
    EXPECT_FALSE(keyboard().isActive());
    EXPECT_FALSE(keyboard().insertText("!"));
    EXPECT_EQ(b->getText(), "Anh");
    EXPECT_EQ(log, (std::vector<std::string>{"name began", "name changed An", "name changed Anh", "name return",
                                             "name ended"}));
}

TEST_F(EditBoxTest, TheKeyboardMovesBetweenBoxesAndLeavesWithARemovedOne) {
    RecordingDelegate first(log, "first"), second(log, "second");
    EditBox* a = box(&first);
    EditBox* b = box(&second, false);
    // Both boxes start at the same place, so this one must move before the tap can reach it alone.
    b->setPosition(480, 100);
    tap(Vec2(480, 100));
    EXPECT_EQ(keyboard().client(), b);
    b->removeFromParent();  // the dialog closes while its box is editing
    EXPECT_FALSE(keyboard().isActive());
    // The first box ends before the second begins, so two boxes are never editing at once in the
    // log. Removing the second from the scene ends its editing with a normal "ended".
    EXPECT_EQ(log, (std::vector<std::string>{"first began", "first ended", "second began", "second ended"}));
    log.clear();
    a->setVisible(false);
    tap(Vec2(480, 320));  // a hidden box does not begin
    EXPECT_TRUE(log.empty());
}

TEST_F(EditBoxTest, ADestroyedBoxNeverKeepsTheKeyboard) {
    RecordingDelegate d(log, "loose");
    EditBox* b = EditBox::create(Size(100, 40), "box.png");  // never added, so it never exits
    b->setDelegate(&d);
    // Called directly because a box outside the scene can't be reached by a tap.
    b->beginEditing();
    EXPECT_TRUE(keyboard().isActive());
    // The pool holds the only reference to the box, so draining it destroys the box and b must not
    // be used afterwards.
    AutoreleasePool::instance().drain();  // destroyed while editing
    EXPECT_FALSE(keyboard().isActive());
    EXPECT_FALSE(keyboard().insertText("x"));
    // There is no "ended" entry: destruction gives up the keyboard without calling the delegate,
    // unlike removal from the scene.
    EXPECT_EQ(log, (std::vector<std::string>{"loose began"}));
}

TEST_F(EditBoxTest, FontsComeFromTrueTypeFilesOrSystemNames) {
    EditBox* b = box(nullptr, false);
    b->setFont("Helvetica-Bold.ttf", 25);  // missing here: the system font, with a warning
    b->setPlaceholderFont("Roboto", 18);
    b->setFontColor(Color3B(1, 2, 3));
    b->setText("An");
    // Stays false although the file is missing: the fallback doesn't turn the label into one that
    // was asked for by system name.
    EXPECT_FALSE(b->getTextLabel()->isSystemFont());
    EXPECT_EQ(b->getTextLabel()->getFontSize(), 25);
    EXPECT_EQ(b->getTextLabel()->getTextColor(), Color4B(1, 2, 3, 255));
    EXPECT_EQ(b->getTextLabel()->getString(), "An");
    EXPECT_TRUE(b->getPlaceholderLabel()->isSystemFont());
    EXPECT_EQ(b->getPlaceholderLabel()->getFontSize(), 18);
    // The 60 x 60 picture is stretched to the size given at creation.
    EXPECT_EQ(b->getBackground()->getContentSize(), Size(380, 70));
}

// Where typing goes: a bar in the text's colour at the end of the text, only while editing.
TEST_F(EditBoxTest, ACaretInTheTextColourStandsAtTheEndOfTheTextWhileEditing) {
    EditBox* b = box(nullptr, false);
    b->setFontColor(Color3B(250, 240, 10));
    b->setPlaceholder("Enter your name");
    const LayerColor* caret = b->getCaret();
    ASSERT_NE(caret, nullptr);
    EXPECT_FALSE(caret->isVisible());

    // Drawn: a solid bar of the text's colour, or none. Size 20: 24 px lines, narrow 10 px.
    auto caretBars = [&] {
        uitest::ClipRecorder recorder;
        draw(recorder);
        std::vector<Rect> bars;
        for (const auto& s : recorder.solids)
            if (s.color == Color3B(250, 240, 10) && s.opacity == 255)
                bars.emplace_back(s.transform.apply(s.rect.origin), s.rect.size);
        return bars;
    };
    EXPECT_TRUE(caretBars().empty());

    tap(Vec2(480, 320));
    ASSERT_TRUE(b->isEditing());
    // The box's lower left is (290, 285); an empty text puts the caret at the margin.
    EXPECT_EQ(caretBars(), (std::vector<Rect>{Rect(298, 308, 2, 24)}));

    struct Step {
        const char* typed;  // nullptr: delete the last character
        float x;            // the caret's x in the box
    } steps[] = {
        {"Anh", 38},
        {"やまだ", 98},
        {nullptr, 78},
        // 20 characters, 370 px: wider than the box, the text shows its end, and so does the caret.
        {"やまだたろうやまだたろうやまだ", 372},
        {nullptr, 358},
    };
    for (const Step& s : steps) {
        if (s.typed)
            keyboard().insertText(s.typed);
        else
            keyboard().deleteBackward();
        EXPECT_TRUE(caret->isVisible()) << b->getText();
        EXPECT_EQ(caret->getPositionX(), s.x) << b->getText();
        EXPECT_EQ(caret->getPositionX(), std::min(372.0f, b->getTextLabel()->getPositionX() +
                                                              b->getTextLabel()->getContentSize().width));
    }
    b->setFontColor(Color3B(0, 0, 0));
    EXPECT_EQ(caret->getColor(), Color3B(0, 0, 0));

    keyboard().returnKey();
    EXPECT_FALSE(caret->isVisible());
    b->setFontColor(Color3B(250, 240, 10));
    EXPECT_TRUE(caretBars().empty());
}

TEST_F(EditBoxTest, TheCaretBlinksShowsAtOnceOnTypingAndGoesWithTheKeyboard) {
    EditBox* a = box();
    const LayerColor* caret = a->getCaret();
    ASSERT_TRUE(caret->isVisible());
    frames(20);  // a third of a second: still on
    EXPECT_TRUE(caret->isVisible());
    frames(20);  // past half a second: off
    EXPECT_FALSE(caret->isVisible());
    frames(30);  // past a second: on again
    EXPECT_TRUE(caret->isVisible());
    frames(30);
    EXPECT_FALSE(caret->isVisible());
    keyboard().insertText("A");  // typing shows it at once and starts the beat again
    EXPECT_TRUE(caret->isVisible());
    frames(20);
    EXPECT_TRUE(caret->isVisible());

    // Another box takes the keyboard: the caret moves with it, and stays off while blinking goes on.
    EditBox* b = box(nullptr, false);
    b->setPosition(480, 100);
    tap(Vec2(480, 100));
    EXPECT_FALSE(caret->isVisible());
    EXPECT_TRUE(b->getCaret()->isVisible());
    frames(90);
    EXPECT_FALSE(caret->isVisible());
    RefPtr<EditBox> held(b);
    b->removeFromParent();  // leaving the stage ends the editing
    EXPECT_FALSE(b->getCaret()->isVisible());
}
