#pragma once

namespace engine {
namespace experimental {

// A new GL render buffer of that internal format and size; 0 when GL gives
// none. The binding of render buffers is left as it was.
unsigned int createRenderBuffer(unsigned int internalFormat, unsigned int width, unsigned int height);
void deleteRenderBuffer(unsigned int buffer);

}  // namespace experimental
}  // namespace engine
