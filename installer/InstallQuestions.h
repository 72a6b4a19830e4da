#pragma once

#include "installer/InstallWorker.h"

#include <functional>
#include <string>

namespace installer {

// The buttons of a message to the user and the one pressed.
enum class MessageButtons { Ok, OkCancel, YesNo, RetryCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

// Shows the text under the caption "提示" and returns the button pressed.
using ShowMessage = std::function<MessageAnswer(const std::string& text, MessageButtons buttons)>;

// The desktop's box for a ShowMessage. Where no one can answer (headless,
// or no display) it answers OK, Yes, or Cancel to Retry/Cancel at once.
MessageAnswer showMessage(const std::string& text, MessageButtons buttons);

// The install button's checks, in order, each stopping at its message: the
// folder (absolute, its nearest existing ancestor a folder), 100 MiB free,
// the folder made, the question whether to replace an installation the
// record names, and the running-program check (over `procFolder`). True
// when the installation may start; `job` then holds the folder and what to
// replace.
bool checkBeforeInstall(const std::string& chosenFolder, InstallJob* job, const ShowMessage& show,
                        const std::string& procFolder = "/proc");

// While a program "Quorvan" runs, asks to close it with Retry or Cancel;
// false on Cancel. A process table that cannot be read is no running program. Then asks a
// running floater to close, without waiting for it.
bool checkRunningPrograms(const ShowMessage& show, const std::string& procFolder = "/proc");

}  // namespace installer
