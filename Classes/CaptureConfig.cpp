/*
 * Turns the text of a capture task into the fields of CaptureConfig. parse goes through the lines
 * once, stores each known key's value and stops at the first list that has the wrong shape. After
 * the loop it checks the three lists again, which catches keys that never came up. Later code can
 * therefore index tips and post without size checks once parse has returned true.
 */
#include "Classes/CaptureConfig.h"

#include "Classes/DebugModule/ILogManager.h"

#include <cstdlib>
#include <sstream>

namespace {

// Keeps empty parts, so the number of parts is the number of bars plus one: "a||b" gives "a", ""
// and "b", and an empty value gives one empty part. The size checks in parse count such parts too.
std::vector<std::string> splitBar(const std::string& value)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type bar = value.find('|', start);
        parts.push_back(value.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

}  // namespace

bool CaptureConfig::parse(const std::string& text, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline removes only the line feed, so a file with Windows line endings would otherwise
        // keep a carriage return at the end of each value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        APPLOG(applog::LOG_LEVEL_INFO, "%s", line.c_str());
        const std::string::size_type equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "code") {
            code = value;
        } else if (key == "tips") {
            tips = splitBar(value);
            // Must come before the log line below, which indexes the parts.
            if (tips.size() != 4) {
                APPLOG(applog::LOG_LEVEL_ERROR, "tips size[%u] != 4", unsigned(tips.size()));
                error = "tips size != 4";
                return false;
            }
            APPLOG(applog::LOG_LEVEL_INFO, "tips :%s,%s,%s", tips[0].c_str(), tips[1].c_str(), tips[2].c_str());
        } else if (key == "post") {
            post = splitBar(value);
            if (post.size() != 3) {
                APPLOG(applog::LOG_LEVEL_ERROR, "post data size[%u] != 3", unsigned(post.size()));
                error = "post data size != 3";
                return false;
            }
            APPLOG(applog::LOG_LEVEL_INFO, "post data:%s,%s,%s", post[0].c_str(), post[1].c_str(), post[2].c_str());
        } else if (key == "title") {
            title = value;
        } else if (key == "color") {
            color = std::atoi(value.c_str());
        } else if (key == "kline") {
            // A repeated key replaces the earlier list. Parts without a leading positive number
            // are dropped: "15|x|0|30" leaves 15 and 30.
            kline.clear();
            for (const std::string& part : splitBar(value)) {
                char* end = nullptr;
                const long minutes = std::strtol(part.c_str(), &end, 10);
                if (end != part.c_str() && minutes > 0)
                    kline.push_back(int(minutes));
            }
            if (kline.empty()) {
                APPLOG(applog::LOG_LEVEL_ERROR, "kline size[%u]", unsigned(kline.size()));
                error = "kline size ==0";
                return false;
            }
            APPLOG(applog::LOG_LEVEL_INFO, "code size:%d", int(kline.size()));
        }
    }
    // A file that never names one of them is as unusable as a wrong one.
    if (tips.size() != 4)
        error = "tips size != 4";
    else if (post.size() != 3)
        error = "post data size != 3";
    else if (kline.empty())
        error = "kline size ==0";
    // The result is read from the error text, which parse does not clear, so the caller has to
    // pass an empty string.
    return error.empty();
}

int CaptureConfig::indicatorId() const
{
    return post.empty() ? 0 : std::atoi(post[0].c_str());
}
