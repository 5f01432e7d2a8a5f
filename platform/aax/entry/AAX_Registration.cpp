// Compiled into each AAX plug-in file (not into a library), so the export is there even though
// nothing in the file calls it.
#include "platform/aax/AAX_Registration.h"

extern "C" __attribute__((visibility("default"))) platform::AAX_Result ACFRegisterPlugin(
    platform::AAX_ICollection* collection) {
  if (!collection) return platform::kAAX_ErrorNullObject;
  return platform::DescribeAaxEffects(collection);
}
