#pragma once
// The entry of an RTAS module, the one symbol a build exports: installs the host's services and
// hands over the module's group (one reference, the host's). Non-zero when no group was made.
#include "platform/rtas/Dae.h"
#include "platform/rtas/ProcessGroup.h"

extern "C" __attribute__((visibility("default"))) rtas::ComponentResult NewPlugIn(
    const rtas::DaeHost* host, rtas::CProcessGroupInterface** group);
