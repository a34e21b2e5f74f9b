/*
 * Splits text into paragraphs at newlines, wraps each one to the box width, and then derives the
 * box size from the lines found. layoutText drives a Wrapper, which appends straight into the
 * layout being built, so lines come out in reading order. Every line passes through push, which
 * measures it with the same metrics that chose the breaks.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

class Wrapper {
public:
    Wrapper(const TextMetrics& metrics, float maxWidth, TextLayout& out)
        : metrics_(metrics), maxWidth_(maxWidth), out_(out) {}

    // An empty paragraph still pushes one empty line, so blank lines keep their height. Two spaces
    // in a row give an empty word, which puts both spaces back when it is joined.
    void paragraph(std::string_view text) {
        if (maxWidth_ <= 0) {
            push(std::string(text));
            return;
        }
        std::string line;
        // Tells "no word yet" from "the line is empty so far": with a leading space the first word
        // is empty, and the space must still be joined before the second.
        bool started = false;
        size_t start = 0;
        while (true) {
            size_t space = text.find(' ', start);
            size_t count = space == std::string_view::npos ? std::string_view::npos : space - start;
            std::string_view word = text.substr(start, count);
            if (!started) {
                line = startLine(word);
                started = true;
            } else {
                std::string candidate = line + " " + std::string(word);
                // The whole candidate is measured, not a sum of word widths, so the space counts
                // too. At 5 per character and a box of 30, "ab cd" (25) stays and adding " ef"
                // (40) breaks.
                if (metrics_.lineWidth(candidate) <= maxWidth_) {
                    line = std::move(candidate);
                } else {
                    push(std::move(line));  // the space at a break is dropped
                    line = startLine(word);
                }
            }
            if (space == std::string_view::npos) break;
            start = space + 1;
        }
        push(std::move(line));
    }

private:
    // The start of a new line with word; a word wider than the box is cut between code
    // points, its full pieces pushed, and the last piece returned for later words to join.
    std::string startLine(std::string_view word) {
        while (metrics_.lineWidth(word) > maxWidth_) {
            size_t end = utf8::next(word, 0);  // at least one code point per line
            while (end < word.size()) {
                size_t after = utf8::next(word, end);
                if (metrics_.lineWidth(word.substr(0, after)) > maxWidth_) break;
                end = after;
            }
            // A single code point wider than the box can't be cut further; it is returned whole
            // and its line overflows.
            if (end >= word.size()) break;
            push(std::string(word.substr(0, end)));
            word = word.substr(end);
        }
        return std::string(word);
    }

    void push(std::string line) {
        // Measured before the move empties line; widths and lines stay index for index.
        out_.widths.push_back(metrics_.lineWidth(line));
        out_.lines.push_back(std::move(line));
    }

    const TextMetrics& metrics_;
    float maxWidth_;
    TextLayout& out_;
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
