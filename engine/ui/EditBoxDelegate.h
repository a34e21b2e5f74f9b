// What an edit box tells about its editing, in this order: began, then changed for every
// accepted change, then return when the return key ends the editing, then ended. Not
// owned by the box.
#pragma once
#include <string>

namespace engine {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    /// The box took the keyboard.
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    /// The box gave the keyboard up (after return, a focus change, or leaving the stage).
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    /// Typing changed the text to text.
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    /// The return key was pressed; ended follows.
    virtual void editBoxReturn(EditBox* /*box*/) {}
};

}  // namespace engine
