// The settings file "UserDefault_300.xml" as the program finds it in the
// writable folder: every kind of read, then a write (which must leave a
// damaged file alone).
#include "FuzzHome.h"

#include "engine/core/Data.h"
#include "engine/core/UserDefault.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzHome();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    fuzzFile("", nullptr, 0);
    if (FILE* file = fopen(engine::UserDefault::getXMLFilePath().c_str(), "wb")) {
        fwrite(data, 1, size, file);
        fclose(file);
    }
    settings->getBoolForKey("remember");
    settings->getIntegerForKey("count", 3);
    settings->getDoubleForKey("ratio", 0.5);
    settings->getStringForKey("user", "");
    settings->getDataForKey("blob", engine::Data());
    settings->setStringForKey("user", "trader");
    settings->deleteValueForKey("count");
    return 0;
}
