#include "engine/ui/EditBox.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/TextInput.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine {

namespace {

const char* const kBlinkKey = "caret blink";

bool endsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Only these four spellings count; a mixed-case ending such as ".Ttf" is taken as a system font
// name.
bool isTrueTypeFile(const std::string& name) {
    return endsWith(name, ".ttf") || endsWith(name, ".otf") || endsWith(name, ".TTF") || endsWith(name, ".OTF");
}

// Well-formed UTF-8: no stray continuation byte, no cut or over-long sequence.
bool isValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t extra;
        char32_t cp;
        // The high bits of the lead byte give the number of bytes that follow; the mask keeps its
        // payload bits. A stray continuation byte (10xxxxxx) matches no branch and is refused.
        if (lead < 0x80) { extra = 0; cp = lead; }
        else if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; }
        else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; }
        else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; }
        else return false;
        // The last byte of the sequence is at i + extra and must lie inside the string, or the
        // loop below would read past the end.
        if (i + extra >= s.size() && extra > 0) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends
            // as 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        // The smallest code point that needs each number of extra bytes. C0 80 decodes to 0 with
        // one extra byte, which is below 0x80, so it is refused as over-long. Surrogates and
        // values above 0x10FFFF are refused too.
        static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

EditBox* EditBox::create(const Size& size, const std::string& background, PictureSource source) {
    return create(size, Scale9Sprite::create(background, source));
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    auto* e = new EditBox();
    if (e->initWithSize(size, background)) {
        e->autorelease();
        return e;
    }
    delete e;
    return nullptr;
}

EditBox::~EditBox() {
    // Silently: the delegate may already be gone.
    TextInput::instance().detach(this);
}

bool EditBox::initWithSize(const Size& size, Scale9Sprite* background) {
    if (!Widget::init()) return false;
    setContentSize(size);
    background_ = background ? background : Scale9Sprite::create("", PictureSource::Frame);
    background_->setPreferredSize(size);
    background_->setAnchorPoint(Vec2(0.5f, 0.5f));
    background_->setPosition(size.width / 2, size.height / 2);
    addChild(background_, -1);
    textLabel_ = replaceLabel(nullptr, "", fontName_, fontSize_, fontColor_);
    placeholderLabel_ = replaceLabel(nullptr, "", placeholderFontName_, placeholderFontSize_, placeholderColor_);
    caret_ = LayerColor::create(Color4B(fontColor_), kCaretWidth, 0);
    caret_->setVisible(false);
    addChild(caret_, 1);
    refreshLabels();
    return true;
}

// The font name decides which factory builds the label, so a font change needs a new label instead
// of an update. The caller must store the result over its old pointer, then call refreshLabels,
// since the new label starts at the left margin and knows nothing of the placeholder rule.
Label* EditBox::replaceLabel(Label* old, const std::string& text, const std::string& font, float size,
                             const Color3B& color) {
    if (old) removeChild(old);
    Label* label = isTrueTypeFile(font) ? Label::createWithTTF(text, font, size)
                                        : Label::createWithSystemFont(text, font, size);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(kTextMargin, getContentSize().height / 2);
    label->setTextColor(Color4B(color));
    addChild(label);
    return label;
}

void EditBox::refreshLabels() {
    if (textLabel_->getString() != text_) textLabel_->setString(text_);
    if (placeholderLabel_->getString() != placeholder_) placeholderLabel_->setString(placeholder_);
    textLabel_->setVisible(!text_.empty());
    placeholderLabel_->setVisible(text_.empty());
    // A text wider than the box shows its end, where the typing happens.
    const float room = getContentSize().width - kTextMargin;
    textLabel_->setPositionX(std::min(kTextMargin, room - textLabel_->getContentSize().width));
    placeCaret();
}

void EditBox::placeCaret() {
    if (!caret_) return;
    // Just after the last character (at the margin while the box is empty), as tall as a
    // line of the text's font and centred on the text.
    const float lineHeight = textLabel_->getMetrics().lineHeight();
    const float x = text_.empty() ? kTextMargin : textLabel_->getPositionX() + textLabel_->getContentSize().width;
    caret_->setContentSize(Size(kCaretWidth, lineHeight));
    caret_->setPosition(std::min(x, getContentSize().width - kCaretWidth), (getContentSize().height - lineHeight) / 2);
}

void EditBox::restartBlink() {
    unschedule(kBlinkKey);
    caret_->setVisible(editing_);
    if (!editing_) return;
    schedule([this](float) { caret_->setVisible(!caret_->isVisible()); }, kCaretBlink, kBlinkKey);
}

void EditBox::setText(const std::string& text) {
    text_ = maxLength_ > 0 ? utf8::prefix(text, size_t(maxLength_)) : text;
    refreshLabels();
}

void EditBox::setPlaceholder(const std::string& text) {
    placeholder_ = text;
    refreshLabels();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    fontName_ = fontName;
    fontSize_ = fontSize;
    textLabel_ = replaceLabel(textLabel_, text_, fontName_, fontSize_, fontColor_);
    setPlaceholderFont(fontName, fontSize);  // places the caret for the new font
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    placeholderFontName_ = fontName;
    placeholderFontSize_ = fontSize;
    placeholderLabel_ = replaceLabel(placeholderLabel_, placeholder_, placeholderFontName_, placeholderFontSize_,
                                     placeholderColor_);
    refreshLabels();
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    textLabel_->setTextColor(Color4B(color));
    caret_->setColor(color);
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    placeholderLabel_->setTextColor(Color4B(color));
}

// Leaves the present text alone: a lower limit takes effect at the next setText or typed input.
void EditBox::setMaxLength(int characters) { maxLength_ = characters; }

void EditBox::beginEditing() {
    if (editing_) return;
    RefPtr<EditBox> hold(this);
    editing_ = true;
    // A box that had the keyboard hears its ended before this one's began.
    TextInput::instance().attach(this);
    restartBlink();
    if (editing_ && delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    if (!editing_) return;
    RefPtr<EditBox> hold(this);
    editing_ = false;
    TextInput::instance().detach(this);
    restartBlink();
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::textInputLost() {
    if (!editing_) return;
    RefPtr<EditBox> hold(this);
    editing_ = false;
    restartBlink();
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::changed() {
    refreshLabels();
    restartBlink();  // the caret shows at once where the text now ends
    if (!delegate_) return;
    const std::string now = text_;
    delegate_->editBoxTextChanged(this, now);
}

void EditBox::insertText(const std::string& utf8) {
    if (!editing_ || utf8.empty()) return;
    if (!isValidUtf8(utf8)) {
        warn(WarningKind::Other, "edit box refused typed text that is not UTF-8 (%zu bytes)", utf8.size());
        return;
    }
    // With a maximum of 5, "abcd" takes "e" but refuses "ef" entirely.
    if (maxLength_ > 0 && utf8::length(text_) + utf8::length(utf8) > size_t(maxLength_)) return;
    RefPtr<EditBox> hold(this);
    text_ += utf8;
    changed();
}

void EditBox::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    RefPtr<EditBox> hold(this);
    // Steps back from the last byte over continuation bytes to the lead byte: "a" followed by E2
    // 82 AC goes from 3 to 1, and the erase leaves "a".
    size_t pos = text_.size() - 1;
    while (pos > 0 && (static_cast<unsigned char>(text_[pos]) & 0xC0) == 0x80) --pos;
    text_.erase(pos);
    changed();
}

void EditBox::returnPressed() {
    if (!editing_) return;
    RefPtr<EditBox> hold(this);
    if (delegate_) delegate_->editBoxReturn(this);
    // Does nothing if the delegate has already ended the editing in its return callback.
    endEditing();
}

void EditBox::touchEnded(Touch*, bool inside) {
    if (inside) beginEditing();
}

void EditBox::onExit() {
    // Comes before the base class's exit, so the keyboard is released and ended is sent while the
    // box has not yet left.
    endEditing();
    Widget::onExit();
}

void EditBox::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    const Size& s = getContentSize();
    // The clip has to cover the background and both labels, so it surrounds the whole visit; each
    // push needs its pop. An invisible box returns before pushing.
    renderer.pushClip(parentTransform * getNodeToParentTransform(), Rect(0, 0, s.width, s.height));
    Widget::visit(renderer, parentTransform);
    renderer.popClip();
}

}  // namespace engine
