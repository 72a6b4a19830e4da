// What the floater reads from outside: a news push, a quote-server list entry
// and the two symbol files the main program leaves it. Any bytes go through
// each reader; a push or an entry may be far longer than the fuzzer's usual
// inputs.
#include "FuzzHome.h"

#include "floater/data/NewsHtml.h"
#include "floater/data/NewsManager.h"
#include "floater/data/QuotesManager.h"
#include "os/Folders.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<char*> arguments;
    static char maxLength[] = "-max_len=262144";
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), maxLength);
    arguments.push_back(nullptr);
    *argc = int(arguments.size() - 1);
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        fuzzHome();
        bool ready = false;
        return os::writableFolder(&ready);
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (cleanNewsHtml(text).size() > text.size())
        std::abort();
    NewsManager::getInstance()->recvNews(text);
    NewsManager::getInstance()->clearNews();
    size_t kept = 0;
    for (const std::string& part : NewsManager::splitServerEntry(text)) {
        if (part.empty() || part.find(':') != std::string::npos)
            std::abort();
        kept += part.size();
    }
    if (kept > text.size())
        std::abort();
    for (const char* name : {"favorite.json", "chart_window.json"})
        std::ofstream(folder + name, std::ios::binary | std::ios::trunc) << text;
    QuotesManager::getInstance()->loadSymbolSources();
    return 0;
}
