#pragma once

namespace installer {

// How far the running installation has come, 0 to 1. The worker writes it,
// the dialog's timer reads it; both go through one mutex.
void setInstallProgress(float value);
float installProgress();

}  // namespace installer
