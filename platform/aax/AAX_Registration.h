#pragma once
// The registration entry of a plug-in file: the host calls the export ACFRegisterPlugin with
// its collection, and the entry has the wrapper describe the file's effects into it. A result
// other than kAAX_Success fails the registration.
#include "platform/aax/AAX_ICollection.h"

namespace platform {

// Supplied by the format wrapper of the file.
AAX_Result DescribeAaxEffects(AAX_ICollection* collection);

}  // namespace platform

// The file's only export; the host finds it by this name.
extern "C" platform::AAX_Result ACFRegisterPlugin(platform::AAX_ICollection* collection);
inline constexpr const char* kAAX_RegistrationEntryName = "ACFRegisterPlugin";
using AAX_RegistrationEntry = platform::AAX_Result (*)(platform::AAX_ICollection*);
