// What typed text goes to: the one text box that has the keyboard (see TextInput).
#pragma once
#include <string>

namespace engine {

class TextInputClient {
public:
    virtual ~TextInputClient() = default;
    /// Text typed (UTF-8, one or more characters).
    virtual void insertText(const std::string& utf8) = 0;
    /// The key that deletes the character before the caret.
    virtual void deleteBackward() = 0;
    /// The return key.
    virtual void returnPressed() = 0;
    /// The keyboard went to another client (or was taken away); the client stops editing.
    virtual void textInputLost() = 0;
};

}  // namespace engine
