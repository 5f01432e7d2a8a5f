#pragma once
// The effect description of an AAX plug-in file (DescribeAaxEffects, declared by the kit's
// registration entry) and the two create procedures it registers.
#include <cstdint>

#include "platform/aax/AAX.h"

namespace platform {
class AAX_ICollection;
class AAX_IEffectGUI;
class AAX_IEffectParameters;
}  // namespace platform
struct AaxProductDescription;

inline constexpr platform::AAX_CTypeID kAaxManufacturerId = platform::AAX_FourChar("QVXL");
inline constexpr int kAaxMaxComponents = 8;

// The description of one product's effect into the collection (DescribeAaxEffects passes the
// file's AaxProduct()): 0, -20004 without an effect descriptor, else the OR of the kit's results.
platform::AAX_Result DescribeAaxEffect(platform::AAX_ICollection* collection, const AaxProductDescription& product);

// Procedure 0: a new instance through the product factory (its AAX_CIFxParameters part), null
// when the factory made none.
platform::AAX_IEffectParameters* CreateAaxEffectParameters();
// Procedure 1: a new editor; it finds the instance's IGraphics when the kit initialises it.
platform::AAX_IEffectGUI* CreateAaxEffectGui();

// Stem format of a channel count; kAAX_StemNone outside 1 to 8.
platform::AAX_EStemFormat AaxStemFormat(int channels) noexcept;
// Category bit of a category name; 0 for a name outside the table.
uint32_t AaxCategoryBit(const char* name) noexcept;
