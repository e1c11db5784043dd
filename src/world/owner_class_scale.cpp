/*
 * Class 4030 of owner 3 reads that owner's technology effect 42; other classes get 1.0.
 */
#include "world/owner_class_scale.h"

#include "world/world.h"

float OwnerClassScale(const World& world, int owner, int32_t classIndex) {
  if (classIndex < kOwnerScaledFirst || classIndex > kOwnerScaledLast) return 1.0f;
  return world.techEffects[owner & 31][kOwnerScaleEntry + (classIndex - kOwnerScaledFirst)];
}
