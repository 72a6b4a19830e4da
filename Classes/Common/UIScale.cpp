/*
 * Holds the two scales and names image files by UIScale; a value other than exactly 1.0 or 1.5
 * gives "2X.png".
 */
#include "Classes/Common/UIScale.h"

namespace Quorvan {

float UIScale = 1.0f;
float ChartScale = 1.0f;

}  // namespace Quorvan

std::string GetImageNameByScale(const std::string& baseName)
{
    if (Quorvan::UIScale == 1.0f)
        return baseName + ".png";
    if (Quorvan::UIScale == 1.5f)
        return baseName + "1.5X.png";
    return baseName + "2X.png";
}
