#pragma once

#include <functional>
#include <string>

namespace engine {

class Node;

namespace utils {

// Success and the path of the written picture (empty when no picture could
// be made).
using CaptureCallback = std::function<void(bool succeed, const std::string& outputFile)>;

// After the node's window (the main window when the node has none) has
// drawn its next frame, the node's rectangle on screen, its content size
// times scale, is read back and written as a picture (PNG or JPEG by the
// name's extension) on the I/O worker; a relative name lands in the
// writable folder. The callback then gets the result on the main thread.
// Nothing happens while a capture is pending or for a scale of 0 or less.
void captureNode(Node* node, float scale, const CaptureCallback& afterCaptured, const std::string& fileName);

}  // namespace utils
}  // namespace engine
