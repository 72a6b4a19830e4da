#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The labels the running program shows, through the screen walk's hook:
// the program started while it stands writes them to the file when asked.
class ShownLabels {
public:
    explicit ShownLabels(std::string file) : m_file(std::move(file))
    {
        setenv("QUORVAN_SCREEN_LABELS", m_file.c_str(), 1);
    }
    ~ShownLabels() { unsetenv("QUORVAN_SCREEN_LABELS"); }

    // The texts of the labels whose left edge lies between left and right
    // (window pixels), one a line; "" when the program never answered.
    std::string textsWithin(int left, int right) const
    {
        std::ofstream(m_file + ".ask").put('\n');
        for (int round = 0; round < 100 && std::filesystem::exists(m_file + ".ask"); ++round)
            usleep(100000);
        std::ifstream written(m_file);
        std::string texts, line;
        while (std::getline(written, line)) {
            // Left, top, width, height, colour, the popup's box and class,
            // decimals, then the text.
            std::vector<std::string> fields;
            std::istringstream parts(line);
            for (std::string field; std::getline(parts, field, '\t');)
                fields.push_back(field);
            if (fields.size() > 11 && std::atoi(fields[0].c_str()) >= left && std::atoi(fields[0].c_str()) < right)
                texts += fields[11] + "\n";
        }
        return texts;
    }

private:
    std::string m_file;
};
