// Stands in for the crash-report uploader: writes the number of its
// arguments and each argument on a line of its own into the file named by
// QUORVAN_STUB_RECORD.
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv)
{
    const char* record = std::getenv("QUORVAN_STUB_RECORD");
    if (record == nullptr)
        return 2;
    std::ofstream out(record);
    out << argc - 1 << '\n';
    for (int i = 1; i < argc; ++i)
        out << argv[i] << '\n';
    return out ? 0 : 1;
}
