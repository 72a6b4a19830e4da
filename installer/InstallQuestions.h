#pragma once

#include "installer/InstallWorker.h"

#include <functional>
#include <string>
#include <vector>

namespace installer {

// The buttons of a message to the user and the one pressed.
enum class MessageButtons { Ok, OkCancel, YesNo, RetryCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

// Shows the text under the caption "提示" and returns the button pressed.
using ShowMessage = std::function<MessageAnswer(const std::string& text, MessageButtons buttons)>;

// The desktop's box for a ShowMessage. Where no one can answer (headless,
// or no display) it answers at once with what changes least: OK to a notice,
// Cancel to OK/Cancel and to Retry/Cancel, Yes to Yes/No (the exit question).
MessageAnswer showMessage(const std::string& text, MessageButtons buttons);

// The install button's checks, in order, each stopping at its message: the
// folder (absolute, its nearest existing ancestor a folder), 100 MiB free,
// the folder made, the question whether to replace (or, for this version,
// repair) an installation the record names, and the running-program check
// over the chosen folder and the replaced one (in `procFolder`). True when
// the installation may start; `job` then holds the folder and what to
// replace.
bool checkBeforeInstall(const std::string& chosenFolder, InstallJob* job, const ShowMessage& show,
                        const std::string& procFolder = "/proc");

// While the program runs from one of the folders, asks to close it with
// Retry or Cancel; false on Cancel.
bool askWhileRunning(const ShowMessage& show, const std::string& program, const std::vector<std::string>& folders,
                     const std::string& procFolder = "/proc");

// While a program "Quorvan" runs from one of the folders, asks to close it
// with Retry or Cancel; false on Cancel. A process table that cannot be
// read is no running program. Then asks a running floater to close,
// without waiting for it.
bool checkRunningPrograms(const ShowMessage& show, const std::vector<std::string>& folders,
                          const std::string& procFolder = "/proc");

}  // namespace installer
