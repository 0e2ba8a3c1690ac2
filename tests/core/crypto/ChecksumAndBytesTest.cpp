/*
 * Checks the running CRC-32 and the little-endian stream reads against fixed byte sequences. The
 * checksum tests feed text through one accumulator whole, in pieces or as a range, and compare
 * values, since splitting the input must not change the result. The reader tests wrap byte lists
 * in string streams and read them in sequence, so each read depends on the position the previous
 * one left.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/app/ConfigStreamReader.h"
#include "core/crypto/Crc32.h"

namespace club {
namespace {

std::vector<std::uint8_t> Ascii(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(Crc32Test, StandardCheckValueInPiecesAndRanges)
{
    Crc32 crc;
    EXPECT_EQ(crc.Value(), 0u);
    crc.AddBytes(std::vector<std::uint8_t>{});
    EXPECT_EQ(crc.Value(), 0u);

    crc.AddBytes(Ascii("123456789"));
    EXPECT_EQ(crc.Value(), 0xCBF43926u);

    Crc32 pieces;
    pieces.AddBytes(Ascii("1234"));
    pieces.AddBytes(Ascii("56789"));
    EXPECT_EQ(pieces.Value(), 0xCBF43926u);

    Crc32 range;
    Crc32 plain;
    // Start 2 and count 3 select "123" out of "xx123yy", so the second parameter is an offset and
    // the third a length, not an end index.
    range.AddBytes(Ascii("xx123yy"), 2, 3);
    plain.AddBytes(Ascii("123"));
    EXPECT_EQ(range.Value(), plain.Value());

    crc.Reset();
    EXPECT_EQ(crc.Value(), 0u);
}

TEST(Crc32Test, RangesOutsideTheArrayFailAndKeepTheValue)
{
    const auto bytes = Ascii("abcdef");
    // A count of zero or less is accepted whatever the start, even 100 in a 6-byte array.
    // Otherwise start + count may reach 6 but not pass it: 5 + 1 fits, 5 + 2 does not. The last
    // case would overflow a 32-bit sum.
    const struct {
        std::int32_t start;
        std::int32_t count;
        bool fails;
    } cases[] = {
        {0, 0, false}, {3, -1, false}, {100, 0, false}, {0, 6, false}, {5, 1, false},
        {-1, 2, true}, {5, 2, true},   {0, 7, true},    {6, 1, true},  {1, 2147483647, true},
    };
    for (const auto& c : cases) {
        Crc32 crc;
        // Gives the accumulator a history, so a rejected range that cleared it would show up as a
        // changed value.
        crc.AddBytes(Ascii("seed"));
        const std::uint32_t before = crc.Value();
        if (c.fails) {
            EXPECT_THROW(crc.AddBytes(bytes, c.start, c.count), std::out_of_range) << c.start << "," << c.count;
            EXPECT_EQ(crc.Value(), before);
        } else {
            EXPECT_NO_THROW(crc.AddBytes(bytes, c.start, c.count));
            EXPECT_EQ(crc.Value() == before, c.count <= 0) << c.start << "," << c.count;
        }
    }
}

std::istringstream Stream(const std::vector<std::uint8_t>& bytes)
{
    return std::istringstream(std::string(bytes.begin(), bytes.end()));
}

TEST(ConfigStreamReaderTest, LittleEndianValuesInSequence)
{
    auto stream = Stream({0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12});
    EXPECT_EQ(ConfigStreamReader::ReadUInt16(stream), 0x1234);
    EXPECT_EQ(ConfigStreamReader::ReadInt32(stream), -1);
    EXPECT_EQ(ConfigStreamReader::ReadUInt32(stream), 4294967295u);
    EXPECT_EQ(ConfigStreamReader::ReadInt32(stream), 0x12345678);
}

TEST(ConfigStreamReaderTest, ShortStreamsFailWithEndOfData)
{
    const struct {
        std::vector<std::uint8_t> bytes;
        int width;
    } cases[] = {
        {{}, 2}, {{0x01}, 2}, {{}, 4}, {{0x01, 0x02, 0x03}, 4},
    };
    for (const bool throwingStream : {false, true}) {
        for (const auto& c : cases) {
            auto stream = Stream(c.bytes);
            if (throwingStream) {
                // With this mask the stream itself throws on a short read, yet the caller must
                // still see EndOfDataError and not the stream's own exception.
                stream.exceptions(std::ios::eofbit | std::ios::failbit);
            }
            try {
                if (c.width == 2) {
                    ConfigStreamReader::ReadUInt16(stream);
                } else {
                    ConfigStreamReader::ReadUInt32(stream);
                }
                ADD_FAILURE() << "read " << c.bytes.size() << " bytes as " << c.width;
            } catch (const EndOfDataError& error) {
                EXPECT_NE(std::string(error.what()).find("end of data"), std::string::npos);
            }
        }
    }
    // A value read before the end still counts; the next read fails.
    auto stream = Stream({0x01, 0x00, 0x02});
    EXPECT_EQ(ConfigStreamReader::ReadUInt16(stream), 1);
    EXPECT_THROW(ConfigStreamReader::ReadInt32(stream), EndOfDataError);
}

} // namespace
} // namespace club
