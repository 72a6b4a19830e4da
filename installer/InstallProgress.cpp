/*
 * Holds one progress number for the whole process behind a mutex, so one thread can set it while
 * another reads it.
 */
#include "installer/InstallProgress.h"

#include <mutex>

namespace installer {

namespace {
std::mutex g_progressMutex;
float g_progress = 0.0f;
}  // namespace

void setInstallProgress(float value)
{
    std::lock_guard<std::mutex> lock(g_progressMutex);
    g_progress = value;
}

float installProgress()
{
    std::lock_guard<std::mutex> lock(g_progressMutex);
    return g_progress;
}

}  // namespace installer
