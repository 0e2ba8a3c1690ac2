#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "core/crypto/CryptoSettings.h"

namespace club {

class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one symmetric cipher of the system: AES-CBC with PKCS7 padding from a fixed key and IV, as
// the game server and the packaged files speak it (no MAC, every message from the same IV). Every
// call makes its own cipher context, so the main thread (send) and a socket worker (receive) can
// use it at the same time over the shared, read-only key.
class CryptoUtil {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Written to the wire as the two bytes 0xFF 0xFF in front of every enciphered packet.
    static constexpr std::int32_t Marker = 0xFFFF;

    // The packet switch, off at start; the service configuration sets it before a connection opens.
    // Only EncryptPacket and DecryptPacket look at it.
    static inline std::atomic<bool> Enabled{false};

    // Installs the key and IV. Meant to run once at start-up, before the first use; until then the
    // development values serve. Throws std::invalid_argument for a malformed setting (the message
    // never holds the setting's value).
    static void Configure(const CryptoSettings& settings);

    // Switch off: the very same bytes come back. On: 0xFF 0xFF and the cipher text of all of data.
    static Bytes EncryptPacket(Bytes data);

    // Switch off: buffer and count stay as they are. On: the first count bytes are deciphered whole
    // (the peer sends no marker), buffer becomes the plain bytes and count their length. A failure
    // is logged and thrown as CryptoError, leaving both untouched; the receive step then fails.
    static void DecryptPacket(Bytes& buffer, std::int32_t& count);

    // Cipher text of data. Throws CryptoError when the cipher cannot run (never for any content).
    static Bytes Encrypt(std::span<const std::uint8_t> data);

    // A new array: Marker as two bytes, then data.
    static Bytes AddMarker(std::span<const std::uint8_t> data);

    // Plain bytes, or nothing after logging "解密失败: " and the reason (bad length or padding).
    static std::optional<Bytes> Decrypt(std::span<const std::uint8_t> data);
    static std::optional<Bytes> DecryptRange(std::span<const std::uint8_t> buffer, std::int32_t count);

    // Cipher text of the whole file, or nothing after logging "加密失败: " and the reason.
    static std::optional<Bytes> EncryptFile(const std::filesystem::path& path);

    // Creates the path's folders when missing and replaces the file (atomically) with bytes.
    // Throws std::system_error / std::filesystem::filesystem_error on failure.
    static void WriteFile(std::span<const std::uint8_t> bytes, const std::filesystem::path& path);

    // The key and IV as bytes, for the Java helper that deciphers packaged files.
    static Bytes Key();
    static Bytes IV();
};

} // namespace club
