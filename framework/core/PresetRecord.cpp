/*
 * Formats a new slot's name: index 3 gives "empty 3".
 */
#include "framework/core/PresetRecord.h"

#include <cstdio>

PresetRecord::PresetRecord(int index) noexcept { std::snprintf(name, sizeof name, "%s %d", "empty", index); }
