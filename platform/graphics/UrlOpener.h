#pragma once
// Opening web addresses without a shell: the opener program runs with the address as its one
// argument, so no character of it can change what runs.
#include <string>

namespace platform {

// An http:// or https:// address (either case) with no blank or control character.
bool IsWebAddress(const std::string& address);

// Runs opener with the address (found on PATH when it has no "/"), waits for it and returns
// true when it exits with 0. Refuses any address that IsWebAddress refuses.
bool SpawnUrlOpener(const std::string& address, const std::string& opener = "xdg-open");

}  // namespace platform
