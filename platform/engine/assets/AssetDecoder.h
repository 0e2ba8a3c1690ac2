#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/assets/BundleFormat.h"

namespace engine {

class AssetResolver;

// Turns the stored bytes of one entry into its asset object (the stored forms are documented in
// README.md). References to other assets go through the resolver. Bytes that do not decode give
// null and an error text, never a half-made object.
class AssetDecoder {
 public:
  static std::shared_ptr<Object> Decode(const BundleEntryInfo& entry, const std::vector<std::uint8_t>& bytes,
                                        AssetResolver& resolver, std::string* error);
};

}  // namespace engine
