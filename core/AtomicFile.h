#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace club {

// Writes a whole file so that a reader (this run or the next) sees either the old content or the
// new, never a torn file: a uniquely named temporary file in the same folder, fsync, rename.
class AtomicFile {
public:
    // Throws std::system_error when the folder cannot be written or the rename fails; the
    // temporary file is removed again on every failure.
    static void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    // The temporary files start with the target's name followed by this marker, so that a clean-up
    // at start can find ones a crash left behind.
    static constexpr const char* TempMarker = ".tmp-";
};

} // namespace club
