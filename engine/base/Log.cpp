/*
 * Formats printf-style text into a string and hands it as one line to the current sink. Warnings
 * also raise a counter for their kind, whichever sink is installed. The sink pointer and the
 * counters are process-wide and have no lock. A capture sink replaces the pointer while it lives
 * and then restores the earlier one.
 */
#include "engine/base/Log.h"

#include <array>
#include <cstdio>

namespace engine {

namespace {

class StdoutSink : public LogSink {
public:
    void write(const std::string& line) override {
        // Written by length, so the text is never read as a format; the flush makes each line
        // appear at once.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
};

StdoutSink& stdoutSink() {
    static StdoutSink s;
    return s;
}

// Null stands for the stdout sink, which logSink() puts in its place.
LogSink* g_sink = nullptr;
// One slot per kind, indexed by the enum value, so Count_ must stay the last enumerator.
std::array<int, static_cast<size_t>(WarningKind::Count_)> g_warnings{};

const char* priorityLetter(LogPriority p) {
    switch (p) {
        case LogPriority::Verbose: return "V";
        case LogPriority::Debug: return "D";
        case LogPriority::Info: return "I";
        case LogPriority::Warn: return "W";
        case LogPriority::Error: return "E";
    }
    return "?";
}

}  // namespace

std::string formatStringV(const char* format, va_list args) {
    va_list copy;
    // The first vsnprintf uses up the copy, which leaves args fresh for a second pass over long
    // text.
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // n leaves out the closing zero: 511 characters still fit the buffer, 512 take the path below.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    // One extra byte gives vsnprintf room for its closing zero; the resize then cuts it off.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = formatStringV(format, args);
    va_end(args);
    return s;
}

LogSink* logSink() { return g_sink ? g_sink : &stdoutSink(); }

void setLogSink(LogSink* sink) { g_sink = sink; }

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = formatStringV(format, args);
    va_end(args);
    logSink()->write(s);
}

void logPriority(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = formatStringV(format, args);
    va_end(args);
    logSink()->write(std::string(priorityLetter(priority)) + "/" + (tag ? tag : "") + ": " + s);
}

void warn(WarningKind kind, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = formatStringV(format, args);
    va_end(args);
    ++g_warnings[static_cast<size_t>(kind)];
    logSink()->write("[engine] " + s);
}

int warningCount(WarningKind kind) { return g_warnings[static_cast<size_t>(kind)]; }

int warningCountTotal() {
    int n = 0;
    for (int c : g_warnings) n += c;
    return n;
}

void resetWarningCounts() { g_warnings.fill(0); }

// previous_ is read before this sink takes over. Nested captures must end in reverse order, or a
// pointer to a dead one is put back.
LogCapture::LogCapture() : previous_(g_sink) { setLogSink(this); }

LogCapture::~LogCapture() { setLogSink(previous_); }

void LogCapture::write(const std::string& line) {
    lines_.push_back(line);
    // The line is stored first, so the forward function already finds it in lines().
    if (forward_) forward_(line);
}

bool LogCapture::has(const std::string& text) const { return count(text) > 0; }

int LogCapture::count(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l == text) ++n;
    return n;
}

int LogCapture::countContaining(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
