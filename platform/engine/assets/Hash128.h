#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 128-bit hash (bundle versions). Text form: 32 lower-case hexadecimal digits.
class Hash128 {
 public:
  Hash128() = default;
  explicit Hash128(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  static std::optional<Hash128> Parse(std::string_view text);

  const std::array<std::uint8_t, 16>& GetBytes() const noexcept { return bytes_; }
  // False for the all-zero hash (no hash recorded).
  bool IsValid() const noexcept;
  std::string ToString() const;

  friend bool operator==(const Hash128&, const Hash128&) = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace engine
