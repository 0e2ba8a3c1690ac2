/*
 * Builds an openssl command line from the client's own key and IV and runs it on the map file, so
 * the test data comes from a cipher implementation other than the client's.
 */
#include "tests/support/AssetMapCipher.h"

#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/crypto/CryptoUtil.h"

namespace club::test {

namespace {

// setw holds for one output only, so it is set again per byte; 10 gives "0a", not "a".
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::ostringstream text;
  for (const std::uint8_t byte : bytes) text << std::hex << std::setw(2) << std::setfill('0') << int(byte);
  return text.str();
}

}  // namespace

void EncipherAssetMap(const std::filesystem::path& plainMap, const std::filesystem::path& enciphered) {
  const std::vector<std::uint8_t> key = CryptoUtil::Key();
  // The AES variant follows from the key length: 16 bytes select aes-128-cbc.
  const std::string command = "openssl enc -aes-" + std::to_string(key.size() * 8) + "-cbc -K " + Hex(key) +
                              " -iv " + Hex(CryptoUtil::IV()) + " -in '" + plainMap.string() + "' -out '" +
                              enciphered.string() + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl failed: " + command);
}

}  // namespace club::test
