// Text labels: from a TrueType file ("fonts/" through the search paths) or from a system
// font name (every name means the one system font), each with the fallback font behind
// it for the characters it lacks, so Latin, Vietnamese and Japanese all show (see
// FontLibrary and FontStack). The content size is final as soon as the text is set: a box
// width above 0 wraps the text and is the content width, a box height of 0 means as tall
// as the text, and a fixed height is the content height with the text beyond it clipped.
// Text is UTF-8, handled by code points.
//
// The metrics come from the provider chosen when the label is made (the deterministic
// model unless the real fonts were switched on) and never change for that label. Pixels
// are made only when the label is first drawn, and again after its text, box or
// alignment changed; headless runs that never draw do no font work at all.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMetrics.h"

namespace engine {

class Texture;

class Label : public Node {
public:
    /// A label in the TrueType file fontFile at fontSize (autoreleased, never null); a
    /// missing file gives the system font and one warning naming it.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    /// A label in the system font named fontName at fontSize (autoreleased, never null).
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);
    ~Label() override;

    /// Sets the text and lays it out at once: the content size is final on return.
    void setString(const std::string& text);
    /// The text as set.
    const std::string& getString() const { return text_; }
    /// Number of code points of the text.
    size_t getStringLength() const;
    /// Number of lines the text was laid out in (clipped lines included).
    int getStringNumLines() const { return int(layout_.lines.size()); }
    /// The lines as laid out, for inspection.
    const std::vector<std::string>& getLines() const { return layout_.lines; }

    /// Sets the box (0 = fit the text in that direction) and lays the text out again.
    void setDimensions(float width, float height);
    /// The box as set.
    const Size& getDimensions() const { return dimensions_; }
    /// Sets the horizontal alignment of the lines in the box.
    void setHorizontalAlignment(TextHAlignment hAlign);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    /// Sets the vertical alignment of the text in the box.
    void setVerticalAlignment(TextVAlignment vAlign);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    /// Sets the horizontal alignment.
    void setAlignment(TextHAlignment hAlign) { setHorizontalAlignment(hAlign); }
    /// Sets both alignments.
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);

    /// Sets the text colour and keeps its alpha (setTextColor sets both).
    void setColor(const Color3B& color) override;
    /// Sets the text colour; its alpha multiplies the label's opacity.
    void setTextColor(const Color4B& color);
    /// The text colour.
    const Color4B& getTextColor() const { return textColor_; }

    /// The size the label was made with.
    float getFontSize() const { return fontSize_; }
    /// The font file or system font name asked for.
    const std::string& getFontName() const { return fontName_; }
    /// True for a system-font label.
    bool isSystemFont() const { return systemFont_; }
    /// The font file drawn with ("" for the system font, missing files included).
    const std::string& getFontPath() const { return fontPath_; }
    /// The metrics this label measures with.
    const TextMetrics& getMetrics() const { return *metrics_; }

    /// The texture of the text, drawn now when out of date; null for an empty box or when
    /// no font opens.
    Texture* getTexture();
    /// Draws the text's texture tinted with the text colour, its top edge on the box's.
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    /// The text's pixels as last drawn; everywhere while they are out of date.
    Rect getDrawnBounds() const override;

protected:
    Label() = default;
    /// Initialiser run by the factories.
    bool initWithFont(const std::string& text, const std::string& fontName, bool systemFont, float fontSize,
                      const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

private:
    void relayout();

    std::string text_;
    std::string fontName_;
    std::string fontPath_;
    bool systemFont_ = false;
    float fontSize_ = 0;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_ = Color4B::WHITE;
    std::shared_ptr<TextMetrics> metrics_;
    TextLayout layout_;
    RefPtr<Texture> texture_;
    bool textureStale_ = true;
};

}  // namespace engine
