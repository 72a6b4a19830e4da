/*
 * Supplies the default for fonts without kerning: an empty list.
 */
#include "engine/scene/Font.h"

namespace engine {

std::vector<int> Font::getHorizontalKerningForTextUTF16(const std::u16string&) const { return {}; }

}  // namespace engine
