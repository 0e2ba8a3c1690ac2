#pragma once

#include <filesystem>

namespace club::test {

// Enciphers a plain asset path map with the client's file cipher, as the packaging step does, using
// the real openssl tool. Throws std::runtime_error when openssl fails.
void EncipherAssetMap(const std::filesystem::path& plainMap, const std::filesystem::path& enciphered);

}  // namespace club::test
