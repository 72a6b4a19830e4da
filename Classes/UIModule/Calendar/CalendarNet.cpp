#include "Classes/UIModule/Calendar/CalendarNet.h"

#include "Classes/Common/DateTimeText.h"

int64_t CalendarNet::parsePubTime(const std::string& text)
{
    return int64_t(ParseDateTime(text)) - kChinaTimeOffset;
}
