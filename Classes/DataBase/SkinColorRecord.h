#pragma once

#include "engine/core/Color3B.h"

#include <cstdint>

// The colours of one skin: 18 colour slots that widgets take by number, and
// the opacity some of them are drawn with. The records of the skins lie one
// after the other, so a record is found by the skin index alone.
struct SkinColorRecord {
    static constexpr int kSlots = 18;

    engine::Color3B colours[kSlots];
    uint8_t opacity = 0;

    const engine::Color3B& operator[](int slot) const { return colours[slot]; }
};

static_assert(sizeof(SkinColorRecord) == SkinColorRecord::kSlots * 3 + 1, "records lie back to back");
