// The keyboard's owner: at most one text box at a time takes typed text. The platform
// (SdlInput on the desktop) hands typed text, the delete key and the return key to
// whichever client is attached, and nothing reaches the key listeners for them while one
// is; tests call the same three entry points to type "as if typed". Attaching starts the
// platform's text input (SDL_StartTextInput once SDL's video is up), detaching the last
// client stops it.
//
// Calls arrive when the platform reports them, between frames, on the main thread; the
// client may detach itself, or be removed from its scene, from inside any of them.
#pragma once
#include <string>

namespace engine {

class TextInputClient;

class TextInput {
public:
    /// The service of the process.
    static TextInput& instance();

    /// Gives the keyboard to client; a client that had it first gets textInputLost.
    void attach(TextInputClient* client);
    /// Takes the keyboard from client, silently; nothing when client does not have it.
    void detach(TextInputClient* client);
    /// The client with the keyboard, or null.
    TextInputClient* client() const { return client_; }
    /// True while some client has the keyboard.
    bool isActive() const { return client_ != nullptr; }

    /// Typed text for the client; false (and nothing done) when there is none.
    bool insertText(const std::string& utf8);
    /// The delete key for the client; false when there is none.
    bool deleteBackward();
    /// The return key for the client; false when there is none.
    bool returnKey();

    /// Forgets the client without calls (tests).
    void reset();

private:
    TextInput() = default;
    void platformTextInput(bool on);

    TextInputClient* client_ = nullptr;
};

}  // namespace engine
