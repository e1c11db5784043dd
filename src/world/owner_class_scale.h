#pragma once
// Facility classes 4024 to 4047 have their output scaled by a factor of
// their owner's, kept in the owner's technology effects from entry 36 on,
// one a class.
#include <cstdint>

struct World;

inline constexpr int32_t kOwnerScaledFirst = 4024;
inline constexpr int32_t kOwnerScaledLast = 4047;
inline constexpr int kOwnerScaleEntry = 36;

// The owner's factor for the class (the owner taken as a slot, 0 to 31);
// 1.0 for a class it does not scale.
float OwnerClassScale(const World& world, int owner, int32_t classIndex);
