// A single-line edit box: a nine-slice background of a given size, the text or, while it
// is empty, the placeholder, each with its own font (a TrueType file when the name ends in
// ".ttf" or ".otf", otherwise a system font name) and colour.
//
//   - A tap (a touch that begins and ends inside, Widget's rules) starts the editing: the
//     box takes the keyboard (TextInput) and the delegate hears began. Return ends it
//     (return, then ended); so do another box taking the keyboard and the box leaving the
//     stage (ended only).
//   - Typed text is UTF-8 and the maximum length counts characters (code points), never
//     bytes. Input that would go beyond it is refused whole: nothing changes and the
//     delegate hears nothing, so a character is never cut. Input that is not valid UTF-8
//     is refused with a warning. Every accepted change (typing, deleting) tells the
//     delegate changed.
//   - A text wider than the box is shown by its end (the box clips what lies outside it).
//   - While the box is editing, a caret in the text's colour stands at the end of the text
//     (where typing goes), blinking half a second on, half a second off; every change
//     shows it at once. It is hidden whenever the box is not editing.
//   - setText is the program's own change: no delegate call; a text longer than the
//     maximum keeps its first characters up to it.
//   - Headless tests type through TextInput (insertText, deleteBackward, returnKey), the
//     same way the desktop's keyboard does.
#pragma once
#include <string>

#include "engine/input/TextInputClient.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {

class EditBoxDelegate;
class Label;
class LayerColor;
class Scale9Sprite;

/// What the keyboard's return key says (phone keyboards show it; the desktop ignores it).
enum class EditBoxReturnType { Default, Done, Send, Search, Go };

class EditBox : public Widget, public TextInputClient {
public:
    /// Space between the box's left edge and its text.
    static constexpr float kTextMargin = 8;
    /// Width of the caret and its gap after the text.
    static constexpr float kCaretWidth = 2;
    /// Seconds the caret stays on, then off.
    static constexpr float kCaretBlink = 0.5f;

    /// A box of size over the nine-slice picture background from source (autoreleased).
    static EditBox* create(const Size& size, const std::string& background,
                           PictureSource source = PictureSource::Frame);
    /// A box of size over background (stretched to size; null for none); autoreleased.
    static EditBox* create(const Size& size, Scale9Sprite* background);
    ~EditBox() override;

    /// Sets the text without any delegate call (cut to the maximum length in characters).
    void setText(const std::string& text);
    /// The text, UTF-8.
    const std::string& getText() const { return text_; }
    /// Sets the text shown while the box is empty.
    void setPlaceholder(const std::string& text);
    /// The placeholder text.
    const std::string& getPlaceholder() const { return placeholder_; }
    /// Sets the font and size of the text and of the placeholder.
    void setFont(const std::string& fontName, float fontSize);
    /// Sets the font and size of the placeholder only.
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    /// Sets the text's colour.
    void setFontColor(const Color3B& color);
    /// Sets the placeholder's colour.
    void setPlaceholderFontColor(const Color3B& color);
    /// Sets the most characters the text may hold (0 or less: no limit).
    void setMaxLength(int characters);
    /// The limit in characters (0 or less: none).
    int getMaxLength() const { return maxLength_; }
    /// Sets the kind of the keyboard's return key.
    void setReturnType(EditBoxReturnType type) { returnType_ = type; }
    /// The return key's kind.
    EditBoxReturnType getReturnType() const { return returnType_; }
    /// Sets the delegate (not owned; null for none).
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    /// The delegate, or null.
    EditBoxDelegate* getDelegate() const { return delegate_; }

    /// Takes the keyboard and starts editing (as a tap does).
    void beginEditing();
    /// Ends the editing (ended, no return).
    void endEditing();
    /// True between began and ended.
    bool isEditing() const { return editing_; }

    /// The label that shows the text.
    Label* getTextLabel() const { return textLabel_; }
    /// The label that shows the placeholder.
    Label* getPlaceholderLabel() const { return placeholderLabel_; }
    /// The background.
    Scale9Sprite* getBackground() const { return background_; }
    /// The caret: a bar in the text's colour, visible only while editing (and blinking).
    LayerColor* getCaret() const { return caret_; }

    /// Typed text (the TextInput hands it over).
    void insertText(const std::string& utf8) override;
    /// Deletes the last character.
    void deleteBackward() override;
    /// Return: the delegate's return, then the end of the editing.
    void returnPressed() override;
    /// Another box took the keyboard: the editing ends.
    void textInputLost() override;

    /// Ends the editing, then leaves the stage.
    void onExit() override;
    /// Draws the box clipped to its rectangle.
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    EditBox() = default;
    bool initWithSize(const Size& size, Scale9Sprite* background);
    void touchEnded(Touch* touch, bool inside) override;

private:
    void changed();
    void refreshLabels();
    void placeCaret();
    void restartBlink();
    Label* replaceLabel(Label* old, const std::string& text, const std::string& font, float size,
                        const Color3B& color);

    Scale9Sprite* background_ = nullptr;  // children of the box
    Label* textLabel_ = nullptr;
    Label* placeholderLabel_ = nullptr;
    LayerColor* caret_ = nullptr;
    std::string text_, placeholder_;
    std::string fontName_, placeholderFontName_;
    float fontSize_ = 20, placeholderFontSize_ = 20;
    Color3B fontColor_ = Color3B::WHITE, placeholderColor_ = Color3B(170, 170, 170);
    int maxLength_ = 0;
    EditBoxReturnType returnType_ = EditBoxReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    bool editing_ = false;
};

}  // namespace engine
