#pragma once

#include "floater/ui/MainProgramLink.h"

#include <string>
#include <utility>
#include <vector>

// The main program as the floater sees it, recorded: whether it runs, the
// copy data it was sent and the starts asked for.
class FakeMainProgram : public MainProgramLink {
public:
    bool isRunning() override { return running; }
    void bringForward() override { ++forwards; }
    void sendCopyData(unsigned dataWord, const std::string& bytes) override { sent.emplace_back(dataWord, bytes); }
    void start(const std::vector<std::string>& arguments) override { starts.push_back(arguments); }

    bool running = false;
    int forwards = 0;
    std::vector<std::pair<unsigned, std::string>> sent;
    std::vector<std::vector<std::string>> starts;
};
