// Stands in for the crash-report uploader: writes the number of its
// arguments and each argument on a line of its own into the file named by
// QUORVAN_STUB_RECORD. The record appears whole or not at all: it is written
// beside its place and renamed into it, so a test that sees the file never
// reads it half written.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    const char* record = std::getenv("QUORVAN_STUB_RECORD");
    if (record == nullptr)
        return 2;
    const std::string part = std::string(record) + ".part";
    {
        std::ofstream out(part);
        out << argc - 1 << '\n';
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
        if (!out.flush())
            return 1;
    }
    return std::rename(part.c_str(), record) == 0 ? 0 : 1;
}
