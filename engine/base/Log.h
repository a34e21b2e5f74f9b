// The log: printf-style lines to one sink. The desktop sink writes to stdout; tests
// install a capture sink and read the exact lines. Game lines get no prefix; engine
// warnings start with "[engine]" and are counted per kind. Outside text (a player's
// name, a URL, a path) is always passed as an argument, never as the format.
// Every line is a trace line or a warning: log() and the debug and info priorities trace
// what the game does, warn(), logWarning() and the warn and error priorities report a
// problem. The terminal (the stdout sink) shows warnings only unless told to show the
// trace too; an installed sink always gets every line. Lines may come from any thread.
#pragma once
#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

/// What the terminal shows: warnings and errors only, or the trace lines as well.
enum class LogLevel { Trace, Warning };

enum class WarningKind {
    MissingFrame,
    MissingFile,
    MissingFont,
    MissingSheet,
    RefusedNull,
    RefusedParented,
    RefusedReplace,
    RefusedPop,
    ActionRunning,
    MalformedAsset,
    Other,
    Count_
};

/// Receives every finished log line (without its newline).
class LogSink {
public:
    virtual ~LogSink() = default;
    /// One line of the log.
    virtual void write(const std::string& line) = 0;
};

/// Writes a formatted line to the current sink.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Writes a formatted line with an Android-style priority and tag.
void logPriority(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
/// Writes "[engine] <text>" and counts one warning of kind.
void warn(WarningKind kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// Writes a formatted line that the terminal shows by default (not counted, no prefix).
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Sets what the stdout sink shows; Warning is the default.
void setTerminalLogLevel(LogLevel level);
/// What the stdout sink shows.
LogLevel terminalLogLevel();
/// The level a BRIGHTFALL_LOG value asks for: "trace" shows everything, "warning" (or
/// "warn") warnings only; anything else, or null, gives fallback.
LogLevel logLevelFromName(const char* name, LogLevel fallback);

/// The warnings of kind counted since the last reset.
int warningCount(WarningKind kind);
/// All warnings counted since the last reset.
int warningCountTotal();
/// Sets every warning counter to 0.
void resetWarningCounts();

/// Installs sink (not owned); null restores the stdout sink.
void setLogSink(LogSink* sink);
/// The current sink.
LogSink* logSink();

/// A sink that keeps every line, for tests; it installs itself while it lives.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    /// Keeps the line.
    void write(const std::string& line) override;
    /// Every line captured so far, in order.
    const std::vector<std::string>& lines() const { return lines_; }
    /// True when some line equals text exactly.
    bool has(const std::string& text) const;
    /// Number of lines equal to text.
    int count(const std::string& text) const;
    /// Number of lines that contain part.
    int countContaining(const std::string& part) const;
    /// Forgets the lines captured so far.
    void clear() { lines_.clear(); }
    /// Also hands every line to fn (tests build event logs with it).
    void setForward(std::function<void(const std::string&)> fn) { forward_ = std::move(fn); }

private:
    LogSink* previous_;
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> forward_;
};

/// printf into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// vprintf into a std::string.
std::string formatStringV(const char* format, va_list args);

}  // namespace engine
