// The game's native entry point on Android. The engine's Android glue calls it once, with
// the host environment and the activity object, when the activity first asks for the
// drawing surface's attributes and before the view exists. It writes one debug line
// tagged "main" naming itself, makes the JNI host bridge current if no host is, and
// creates the application delegate, which lives for the rest of the process.
#pragma once
#include <jni.h>

extern "C" JNIEXPORT void JNICALL brightfall_native_entry(JNIEnv* env, jobject activity);

/// Creates the game's application delegate on the heap (the entry point's default factory).
void createApplicationDelegate();
/// Makes the entry point create the delegate with factory (tests count it); null restores the default.
void setApplicationDelegateFactory(void (*factory)());
