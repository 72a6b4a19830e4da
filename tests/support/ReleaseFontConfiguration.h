#pragma once

// The font library keeps its configuration for the life of the process; the
// leak checker would take it for lost. Tests that draw system-font text
// release it once all their tests have run.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

class ReleaseFontConfiguration : public ::testing::Environment {
public:
    void TearDown() override { FcFini(); }
};

inline ::testing::Environment* const kReleaseFontConfiguration =
    ::testing::AddGlobalTestEnvironment(new ReleaseFontConfiguration);
