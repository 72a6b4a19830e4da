#pragma once

namespace engine {

// Gives the field the value unless it holds it already; true when it changed,
// so that a setter does its follow-up work only on a real change.
template <typename T>
bool assignIfChanged(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

}  // namespace engine
