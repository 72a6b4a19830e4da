#pragma once

#include "support/TempHome.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

// An opener (xdg-open) on PATH, while the object lives, that writes its
// argument count and each argument on a line of its own into a file.
class FakeOpener {
public:
    FakeOpener() : path_("PATH", folder_.path().c_str())
    {
        const std::string script = "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"" +
                                   folder_.path("seen.tmp") + "\"\n/bin/mv \"" + folder_.path("seen.tmp") + "\" \"" +
                                   folder_.path("seen") + "\"\n";
        chmod(folder_.write("xdg-open", script).c_str(), 0700);
    }

    // What the opener was given; empty if it never ran.
    std::string seen()
    {
        for (int i = 0; i < 1000 && access(folder_.path("seen").c_str(), F_OK) != 0; ++i)
            usleep(5000);
        return readWholeFile(folder_.path("seen"));
    }

private:
    TempFolder folder_;
    ScopedEnv path_;
};
