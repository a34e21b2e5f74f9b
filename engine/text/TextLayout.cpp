#include "engine/text/TextLayout.h"

#include <algorithm>
#include <vector>

#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// A stretch of a paragraph that no line break may cut: bytes [begin, end). The spaces
// before it, from the previous unit's end to begin, are dropped when a line breaks there.
struct Unit {
    size_t begin, end;
};

// Splits a paragraph (no trailing spaces) into units at its break opportunities.
std::vector<Unit> unitsOf(std::string_view text) {
    std::vector<Unit> units;
    if (text.empty()) return units;
    Unit current{0, 0};
    char32_t last = 0;       // the first code point of the last character that is not a space
    bool afterSpace = false; // spaces lie between last and the next character
    size_t spacesAt = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t next = utf8::nextCluster(text, pos);
        char32_t cp = utf8::decodeAt(text, pos);
        if (cp == U' ') {
            if (!afterSpace) spacesAt = pos;
            afterSpace = true;
        } else {
            bool opening = pos > 0 && (afterSpace ? linebreak::mayBreakAtSpaces(last, cp)
                                                  : linebreak::mayBreakBetween(last, cp));
            // Leading spaces belong to the first unit: a line never starts empty.
            if (opening && last != 0) {
                current.end = afterSpace ? spacesAt : pos;
                units.push_back(current);
                current = Unit{pos, pos};
            }
            last = cp;
            afterSpace = false;
        }
        pos = next;
        current.end = pos;
    }
    units.push_back(current);
    return units;
}

class Wrapper {
public:
    Wrapper(const TextMetrics& metrics, float maxWidth, TextLayout& out)
        : metrics_(metrics), maxWidth_(maxWidth), out_(out) {}

    void paragraph(std::string_view text) {
        if (maxWidth_ <= 0) {
            push(text);
            return;
        }
        // Spaces at the end stay only when they fit: a break there would add an empty line.
        size_t trimmed = text.find_last_not_of(' ');
        std::string_view body = text.substr(0, trimmed == std::string_view::npos ? 0 : trimmed + 1);
        std::vector<Unit> units = unitsOf(body);
        if (units.empty()) {
            push(fits(text) ? text : std::string_view());
            return;
        }
        text_ = body;
        begin_ = units[0].begin;
        end_ = units[0].end;
        cutTooWide();
        for (size_t i = 1; i < units.size(); ++i) {
            if (fits(body.substr(begin_, units[i].end - begin_))) {
                end_ = units[i].end;
                continue;
            }
            push(body.substr(begin_, end_ - begin_));  // the spaces at the break are dropped
            begin_ = units[i].begin;
            end_ = units[i].end;
            cutTooWide();
        }
        std::string_view last = text.substr(begin_);  // with the spaces at the end
        push(fits(last) ? last : body.substr(begin_, end_ - begin_));
    }

private:
    bool fits(std::string_view line) const { return metrics_.lineWidth(line) <= maxWidth_; }

    // A unit wider than the box alone is cut between characters: its full pieces are
    // pushed and the last piece is left for the units after it to join.
    void cutTooWide() {
        while (!fits(text_.substr(begin_, end_ - begin_))) {
            size_t cut = utf8::nextCluster(text_, begin_);  // at least one character a line
            while (cut < end_) {
                size_t after = utf8::nextCluster(text_, cut);
                if (!fits(text_.substr(begin_, after - begin_))) break;
                cut = after;
            }
            if (cut >= end_) break;
            std::string_view piece = text_.substr(begin_, cut - begin_);
            while (piece.size() > 1 && piece.back() == ' ') piece.remove_suffix(1);
            push(piece);
            begin_ = cut;
            while (begin_ < end_ && text_[begin_] == ' ') ++begin_;  // spaces kept inside a unit
        }
    }

    void push(std::string_view line) {
        out_.widths.push_back(metrics_.lineWidth(line));
        out_.lines.emplace_back(line);
    }

    const TextMetrics& metrics_;
    float maxWidth_;
    TextLayout& out_;
    std::string_view text_;
    size_t begin_ = 0, end_ = 0;
};

}  // namespace

TextLayout layoutText(std::string_view text, const TextMetrics& metrics, const Size& dimensions) {
    TextLayout layout;
    layout.lineHeight = metrics.lineHeight();
    if (!text.empty()) {
        Wrapper wrapper(metrics, dimensions.width, layout);
        size_t start = 0;
        while (true) {
            size_t nl = text.find('\n', start);
            std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
            // Drops the carriage return of a CRLF ending so that it is neither measured nor drawn.
            if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
            wrapper.paragraph(para);
            if (nl == std::string_view::npos) break;
            start = nl + 1;
        }
    }
    float widest = 0;
    for (float w : layout.widths) widest = std::max(widest, w);
    layout.size.width = dimensions.width > 0 ? dimensions.width : widest;
    layout.size.height = dimensions.height > 0 ? dimensions.height : float(layout.lines.size()) * layout.lineHeight;
    return layout;
}

}  // namespace engine
