#pragma once

namespace club {

// Registers every platform library's classes in the engine type registry, lowest layer first, so
// that lookups by type name and the script bridge's class of an object know them from the start
// (each library cannot register the ones above it).
void RegisterPlatformTypes();

}  // namespace club
