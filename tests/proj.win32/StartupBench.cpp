// How long the program takes from its process start to its first drawn
// frame, and how much memory it holds once it has run for 10 seconds. Run
// under an X server, by hand:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/tests/proj.win32/proj_win32_start_bench
//
// The start is timed in a child process of this program that runs the
// program's own launch (application delegate, configuration, window,
// resources, first scene) and reports the clock at its first drawn frame;
// the memory is that of the program itself.
#include "Classes/AppDelegate.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/director/Director.h"
#include "support/SpawnedProgram.h"
#include "support/TempFolder.h"
#include "support/UserFolders.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr const char* kChildSwitch = "--first-frame";

int64_t monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The launch of the program, ended at its first drawn frame, where it
// prints the monotonic clock.
class FirstFrameProbe : public AppDelegate {
public:
    bool applicationDidFinishLaunching() override
    {
        if (!AppDelegate::applicationDidFinishLaunching())
            return false;
        engine::Director* director = engine::Director::getInstance();
        director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "director_after_draw", [](engine::EventCustom*) {
                std::printf("first frame at %lld\n", static_cast<long long>(monotonicNanoseconds()));
                std::fflush(stdout);
                std::_Exit(0);
            });
        return true;
    }
};

int runChild()
{
    engine::FileUtils::getInstance()->addSearchPath(
        std::filesystem::path(QUORVAN_PACK_FILE).parent_path().string() + "/");
    FirstFrameProbe probe;
    return probe.run();
}

// A home of its own for the runs, made once: every run after the first
// finds the user's folders as a second start does.
const TempFolder& benchHome()
{
    static TempFolder home;
    static const bool ready = [] {
        pointUserFoldersAt(home.path());
        setenv("QUORVAN_HEADLESS", "1", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        return true;
    }();
    (void)ready;
    return home;
}

std::string selfPath()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

void ProcessStartToFirstFrame(benchmark::State& state)
{
    benchHome();
    for (auto _ : state) {
        const int64_t started = monotonicNanoseconds();
        SpawnedProgram child({selfPath(), kChildSwitch});
        if (!child.waitServing([] {}) || child.exitCode() != 0) {
            state.SkipWithError("the launch did not reach its first frame");
            return;
        }
        const size_t mark = child.output().rfind("first frame at ");
        if (mark == std::string::npos) {
            state.SkipWithError("the launch did not report its first frame");
            return;
        }
        const int64_t drawn = std::strtoll(child.output().c_str() + mark + 15, nullptr, 10);
        state.SetIterationTime(double(drawn - started) / 1e9);
    }
}
BENCHMARK(ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Resident memory of the program after 10 seconds of running.
void ResidentMemoryAfterTenSeconds(benchmark::State& state)
{
    benchHome();
    for (auto _ : state) {
        SpawnedProgram program({QUORVAN_PROGRAM});
        std::this_thread::sleep_for(std::chrono::seconds(10));
        if (program.finished()) {
            state.SkipWithError("the program ended early");
            return;
        }
        std::ifstream status("/proc/" + std::to_string(program.pid()) + "/status");
        std::string line;
        long kilobytes = 0;
        while (std::getline(status, line))
            if (line.compare(0, 6, "VmRSS:") == 0)
                kilobytes = std::strtol(line.c_str() + 6, nullptr, 10);
        state.counters["resident_MiB"] = double(kilobytes) / 1024.0;
    }
}
BENCHMARK(ResidentMemoryAfterTenSeconds)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kChildSwitch) == 0)
        return runChild();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
