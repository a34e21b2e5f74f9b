#include "engine/input/TextInput.h"

#include <SDL.h>

#include "engine/input/TextInputClient.h"

namespace engine {

TextInput& TextInput::instance() {
    static TextInput t;
    return t;
}

void TextInput::platformTextInput(bool on) {
    // Headless runs never bring SDL's video up; there is no keyboard to show then.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void TextInput::attach(TextInputClient* client) {
    if (!client || client == client_) return;
    // A client that ends its editing may attach another one; each that had the keyboard
    // hears that it lost it, and this request wins.
    while (client_ && client_ != client) {
        TextInputClient* previous = client_;
        client_ = nullptr;
        previous->textInputLost();
    }
    client_ = client;
    platformTextInput(true);
}

void TextInput::detach(TextInputClient* client) {
    if (!client || client != client_) return;
    client_ = nullptr;
    platformTextInput(false);
}

bool TextInput::insertText(const std::string& utf8) {
    if (!client_) return false;
    client_->insertText(utf8);
    return true;
}

bool TextInput::deleteBackward() {
    if (!client_) return false;
    client_->deleteBackward();
    return true;
}

bool TextInput::returnKey() {
    if (!client_) return false;
    client_->returnPressed();
    return true;
}

void TextInput::reset() { client_ = nullptr; }

}  // namespace engine
