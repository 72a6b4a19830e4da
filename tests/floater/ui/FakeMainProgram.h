#pragma once

#include "floater/ui/MainProgramLink.h"

#include <string>
#include <utility>
#include <vector>

// The main program as the floater sees it, recorded: whether it runs, the
// copy data it was sent, how often it was brought forward (alone or with
// copy data) and the starts asked for.
class FakeMainProgram : public MainProgramLink {
public:
    bool isRunning() override { return running; }
    void bringForward() override { ++forwards; }
    void sendCopyData(unsigned dataWord, const std::string& bytes, bool forward) override
    {
        sent.emplace_back(dataWord, bytes);
        forwards += forward ? 1 : 0;
    }
    void start(const std::vector<std::string>& arguments) override { starts.push_back(arguments); }

    bool running = false;
    int forwards = 0;
    std::vector<std::pair<unsigned, std::string>> sent;
    std::vector<std::vector<std::string>> starts;
};
