#pragma once

#include "engine/core/Mat4.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Renderer;
class TextFieldTTF;

// What an owner of a text field may refuse or take over: each answers true
// to refuse (or, for onVisit, to draw the field itself).
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool onTextFieldAttachWithIME(TextFieldTTF* /*sender*/) { return false; }
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* /*sender*/) { return false; }
    // The UTF-8 bytes about to be inserted (a line feed alone as "\n").
    virtual bool onTextFieldInsertText(TextFieldTTF* /*sender*/, const char* /*text*/, size_t /*length*/)
    {
        return false;
    }
    // The bytes of the last character, about to be deleted.
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* /*sender*/, const char* /*deleteText*/, size_t /*length*/)
    {
        return false;
    }
    virtual bool onVisit(TextFieldTTF* /*sender*/, Renderer* /*renderer*/, const Mat4& /*transform*/,
                         uint32_t /*flags*/)
    {
        return false;
    }
};

}  // namespace engine
