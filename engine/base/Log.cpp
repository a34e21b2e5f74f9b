/*
 * Turns printf-style calls into finished lines and passes them one at a time to the installed
 * sink, or to stdout when there is none. The logging calls format on the caller's thread, outside
 * the lock, and then meet in emit, which chooses the sink. The sink pointer, the terminal level
 * and the warning counters are atomics shared by all threads; the mutex covers changing the sink
 * and writing to it.
 */
#include "engine/base/Log.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

class StdoutSink : public LogSink {
public:
    void write(const std::string& line) override {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        // Flushed per line, so lines already written are not lost in the stdio buffer if the
        // process dies.
        std::fflush(stdout);
    }
};

StdoutSink& stdoutSink() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static StdoutSink s;
    return s;
}

std::atomic<LogSink*> g_sink{nullptr};
std::atomic<LogLevel> g_terminalLevel{LogLevel::Warning};
std::array<std::atomic<int>, static_cast<size_t>(WarningKind::Count_)> g_warnings{};

// One line at a time reaches the sink, whichever thread writes it. Recursive: a capture
// sink's forward function may log in turn.
std::recursive_mutex& sinkMutex() {
    static std::recursive_mutex m;
    return m;
}

// False when nobody would see a line of level: the terminal hides it and no sink is
// installed, so the line need not even be formatted.
bool wanted(LogLevel level) {
    return g_sink.load() != nullptr || level >= g_terminalLevel.load();
}

// The sink is read again under the lock because it may have changed since wanted() looked. The
// lock is held through write, so setLogSink waits for a line in progress on another thread, and a
// capture being destroyed is not left with such a write still running.
void emit(LogLevel level, const std::string& line) {
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    LogSink* sink = g_sink.load();
    if (!sink) {
        if (level < g_terminalLevel.load()) return;
        sink = &stdoutSink();
    }
    sink->write(line);
}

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
    // The first vsnprintf uses up its argument list, so it gets a copy and args stays fresh for
    // the second pass.
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // n leaves out the terminating zero: 511 characters still fit in small, 512 take the heap
    // path.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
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

LogSink* logSink() {
    LogSink* sink = g_sink.load();
    return sink ? sink : &stdoutSink();
}

void setLogSink(LogSink* sink) {
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    g_sink.store(sink);
}

void setTerminalLogLevel(LogLevel level) { g_terminalLevel.store(level); }

LogLevel terminalLogLevel() { return g_terminalLevel.load(); }

LogLevel logLevelFromName(const char* name, LogLevel fallback) {
    if (!name) return fallback;
    if (std::strcmp(name, "trace") == 0) return LogLevel::Trace;
    if (std::strcmp(name, "warning") == 0 || std::strcmp(name, "warn") == 0) return LogLevel::Warning;
    return fallback;
}

void log(const char* format, ...) {
    if (!wanted(LogLevel::Trace)) return;
    va_list args;
    va_start(args, format);
    std::string s = formatStringV(format, args);
    va_end(args);
    emit(LogLevel::Trace, s);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = formatStringV(format, args);
    va_end(args);
    emit(LogLevel::Warning, s);
}

void logPriority(LogPriority priority, const char* tag, const char* format, ...) {
    // Relies on the numeric order of LogPriority: Error (6) and Warn (5) become warnings, the
    // lower ones trace.
    const LogLevel level = priority >= LogPriority::Warn ? LogLevel::Warning : LogLevel::Trace;
    if (!wanted(level)) return;
    va_list args;
    va_start(args, format);
    std::string s = formatStringV(format, args);
    va_end(args);
    emit(level, std::string(priorityLetter(priority)) + "/" + (tag ? tag : "") + ": " + s);
}

void warn(WarningKind kind, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = formatStringV(format, args);
    va_end(args);
    // Counted before the line goes out, so a sink that reads the counters already sees this
    // warning. kind is the array index and must be below Count_.
    ++g_warnings[static_cast<size_t>(kind)];
    emit(LogLevel::Warning, "[engine] " + s);
}

int warningCount(WarningKind kind) { return g_warnings[static_cast<size_t>(kind)]; }

int warningCountTotal() {
    int n = 0;
    for (int c : g_warnings) n += c;
    return n;
}

void resetWarningCounts() {
    for (auto& count : g_warnings) count.store(0);
}

// Keeps the raw pointer, not logSink(): a null restored later brings back the stdout fallback with
// its level filter, while an installed stdout sink would get every line. Nested captures must end
// in reverse order.
LogCapture::LogCapture() : previous_(g_sink.load()) { setLogSink(this); }

LogCapture::~LogCapture() { setLogSink(previous_); }

void LogCapture::write(const std::string& line) {
    // Stored before forwarding, so the forward function finds the line in lines().
    lines_.push_back(line);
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
