// Sanitizer defaults for a program that hosts a JVM, read by AddressSanitizer and
// LeakSanitizer when the program starts (ASAN_OPTIONS and LSAN_OPTIONS still override).
// Built into every build: without the sanitizers nothing calls them.

// The JVM turns SIGSEGV into null-pointer exceptions and safepoint stops on purpose, so
// the sanitizer must neither catch the signal itself nor keep the JVM from handling it.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=1";
}

// The JVM keeps its own allocations until the process ends; our leaks are still reported.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\n";
}
