/*
 * Tests AES-CBC encryption of packets and files against the openssl command line tool as an
 * independent reference. The switch, key and IV are static state of CryptoUtil, so a test installs
 * the settings it needs before it encrypts, and the fixture puts the defaults back afterwards.
 * Packets sent carry a two-byte 0xFF 0xFF marker before the cipher text, while received bodies are
 * expected without it. Helpers supply repeatable data, temporary folders and raw AES blocks for
 * building special cipher texts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <openssl/evp.h>

#include "core/crypto/CryptoUtil.h"
#include "tests/support/ConsoleCapture.h"

namespace club {
namespace {

using Bytes = CryptoUtil::Bytes;
namespace fs = std::filesystem;

// Test keys of both sizes the peers may use; the IV is shared.
const CryptoSettings Aes128{"AAECAwQFBgcICQoLDA0ODw==", "EBESExQVFhcYGRobHB0eHw=="};
const CryptoSettings Aes256{"ICEiIyQlJicoKSorLC0uLzAxMjM0NTY3ODk6Ozw9Pj8=", "EBESExQVFhcYGRobHB0eHw=="};

// Writes two lowercase digits per byte, high half first, so 0x0A becomes "0a". The fixed width
// matters because the result is passed to openssl as -K and -iv.
std::string Hex(const Bytes& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (const auto b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

Bytes Pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The value wraps at 256: index 36 gives 255 and index 37 gives 6. Two calls with the same
        // size return equal bytes, which lets tests rebuild the expected data.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return bytes;
}

// Owns a fresh directory for the length of a test; the destructor deletes it with all its
// contents, so paths derived from it must not outlive the object.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "club-crypto-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and path_
        // can be set only after it succeeds.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The openssl command line tool, the independent peer: enciphers or deciphers a file.
Bytes OpenSslEnc(const std::string& cipher, const std::string& extra, const Bytes& input, const TempFolder& folder)
{
    const fs::path in = folder.Path() / "in.bin";
    const fs::path out = folder.Path() / "out.bin";
    // The same file names serve each call in a folder, so the old output goes first and the bytes
    // read back can come only from this run.
    fs::remove(out);
    WriteBytes(in, input);
    // Takes the key and IV currently installed in CryptoUtil, so Configure must run first and the
    // cipher name must match the key size. The extra text holds switches such as -d or -nopad.
    const std::string command = "openssl enc -" + cipher + " " + extra + " -K " + Hex(CryptoUtil::Key()) + " -iv " +
                                Hex(CryptoUtil::IV()) + " -in '" + in.string() + "' -out '" + out.string() +
                                "' 2>/dev/null";
    const int status = std::system(command.c_str());
    if (status != 0) {
        throw std::runtime_error("openssl failed: " + command);
    }
    return ReadBytes(out);
}

class CryptoUtilTest : public ::testing::Test {
protected:
    // The switch and the settings outlive a test object, so without this a key or an enabled
    // switch would leak into the next test.
    void TearDown() override
    {
        CryptoUtil::Enabled = false;
        CryptoUtil::Configure(CryptoSettings::Development());
    }
};

TEST_F(CryptoUtilTest, MatchesTheOpenSslToolBothWaysForBothKeySizes)
{
    TempFolder folder;
    const struct {
        const CryptoSettings* settings;
        const char* cipher;
    } keys[] = {{&Aes128, "aes-128-cbc"}, {&Aes256, "aes-256-cbc"}};
    for (const auto& key : keys) {
        CryptoUtil::Configure(*key.settings);
        // The sizes sit around the 16-byte block edge. Padding is added even to full blocks: 15
        // bytes give 16, 16 give 32 and 1000 give 1008.
        for (const std::size_t size : {0, 1, 15, 16, 17, 1000}) {
            SCOPED_TRACE(std::string(key.cipher) + " size " + std::to_string(size));
            const Bytes plain = Pattern(size);
            const Bytes expected = OpenSslEnc(key.cipher, "", plain, folder);
            EXPECT_EQ(CryptoUtil::Encrypt(plain), expected);

            CryptoUtil::Enabled = true;
            const Bytes packet = CryptoUtil::EncryptPacket(plain);
            CryptoUtil::Enabled = false;
            // An assertion that stops the test, because the lines below index the first two bytes
            // and build a range from offset 2.
            ASSERT_EQ(packet.size(), expected.size() + 2);
            EXPECT_EQ(packet[0], 0xFF);
            EXPECT_EQ(packet[1], 0xFF);
            EXPECT_EQ(Bytes(packet.begin() + 2, packet.end()), expected);

            EXPECT_EQ(OpenSslEnc(key.cipher, "-d", Bytes(packet.begin() + 2, packet.end()), folder), plain);
            EXPECT_EQ(CryptoUtil::Decrypt(expected), plain);
        }
    }
}

TEST_F(CryptoUtilTest, DevelopmentSettingsAreAes256AndKeyAndIvAreTheDecodedBytes)
{
    CryptoUtil::Configure(CryptoSettings::Development());
    EXPECT_EQ(CryptoUtil::Key().size(), 32u);
    EXPECT_EQ(CryptoUtil::IV().size(), 16u);
    CryptoUtil::Configure(Aes128);
    EXPECT_EQ(Hex(CryptoUtil::Key()), "000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ(Hex(CryptoUtil::IV()), "101112131415161718191a1b1c1d1e1f");
}

TEST_F(CryptoUtilTest, MalformedSettingsAreRefusedWithoutEchoingThem)
{
    const CryptoSettings bad[] = {
        {"", Aes128.IV},
        {"AAECAwQFBgcICQoLDA0O", Aes128.IV},        // 15 bytes
        {"AAECAwQFBgcICQoLDA0ODw", Aes128.IV},      // padding missing
        {"AAECAwQFBgc*CQoLDA0ODw==", Aes128.IV},    // not base64
        {Aes128.Key, "EBESExQVFhcYGRobHB0e"},       // IV of 15 bytes
        {Aes128.Key, "EBESExQVFhcYGRobHB0eHxAh"},   // IV of 18 bytes
    };
    // A 32-byte key is installed before the bad settings are tried. The last two cases pair a good
    // 16-byte key with a bad IV, so storing the key before checking the IV would show as a size of
    // 16 at the end.
    CryptoUtil::Configure(Aes256);
    for (const auto& settings : bad) {
        SCOPED_TRACE(settings.Key + " / " + settings.IV);
        try {
            CryptoUtil::Configure(settings);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            const std::string message = error.what();
            // Searching for an empty string succeeds at position 0 in any message, so the check
            // makes sense only for a key with text in it.
            if (!settings.Key.empty()) {
                EXPECT_EQ(message.find(settings.Key), std::string::npos);
            }
            EXPECT_EQ(message.find(settings.IV), std::string::npos);
        }
    }
    // The installed key stays.
    EXPECT_EQ(CryptoUtil::Key().size(), 32u);
}

TEST_F(CryptoUtilTest, SwitchOffPassesTheVeryBytesThrough)
{
    Bytes data = Pattern(40);
    // Comparing the storage address, not just the contents, proves that the moved vector comes
    // back without a copy.
    const auto* storage = data.data();
    const Bytes sent = CryptoUtil::EncryptPacket(std::move(data));
    EXPECT_EQ(sent.data(), storage);

    Bytes buffer = Pattern(64);
    const auto* received = buffer.data();
    // The count is smaller than the buffer on purpose: with the switch off neither the 64 bytes
    // nor the 20 may be adjusted to the other.
    std::int32_t count = 20;
    CryptoUtil::DecryptPacket(buffer, count);
    EXPECT_EQ(buffer.data(), received);
    EXPECT_EQ(buffer.size(), 64u);
    EXPECT_EQ(count, 20);
}

TEST_F(CryptoUtilTest, SwitchOnPacketSizesAndReceiveOfTheCountedPart)
{
    CryptoUtil::Enabled = true;
    EXPECT_EQ(CryptoUtil::EncryptPacket({}).size(), 2u + 16u);
    EXPECT_EQ(CryptoUtil::EncryptPacket(Pattern(16)).size(), 2u + 32u);
    EXPECT_EQ(CryptoUtil::EncryptPacket(Pattern(17)).size(), 2u + 32u);

    // The peer sends pure cipher text; only the counted bytes of a longer buffer are deciphered.
    const Bytes plain = Pattern(21);
    Bytes buffer = CryptoUtil::Encrypt(plain);
    // 21 plain bytes become 32 of cipher text, followed by 100 of filler. After decryption the
    // buffer has shrunk to the 21 plain bytes and count has gone from 32 to 21.
    buffer.resize(buffer.size() + 100, 0xAB);
    std::int32_t count = 32;
    CryptoUtil::DecryptPacket(buffer, count);
    EXPECT_EQ(count, 21);
    EXPECT_EQ(buffer, plain);
}

// ECB block operation, to build cipher texts with chosen first bytes.
Bytes AesBlock(const Bytes& block, bool encrypt)
{
    const Bytes key = CryptoUtil::Key();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const EVP_CIPHER* cipher = key.size() == 16 ? EVP_aes_128_ecb() : EVP_aes_256_ecb();
    EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), nullptr, encrypt ? 1 : 0);
    // Exactly one block goes in and one comes out. With padding on, decryption would hold the last
    // block back until a final call, which is not made here.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    Bytes out(16);
    int n = 0;
    EVP_CipherUpdate(context.get(), out.data(), &n, block.data(), 16);
    return out;
}

TEST_F(CryptoUtilTest, ReceivedBodyStartingWithFFFFIsCipherTextNotAMarker)
{
    CryptoUtil::Configure(Aes256);
    // C1 starts with 0xFF 0xFF; C2 makes the second plain block a full padding block.
    Bytes c1(16, 0x5A);
    c1[0] = 0xFF;
    c1[1] = 0xFF;
    Bytes p1 = AesBlock(c1, false);
    const Bytes iv = CryptoUtil::IV();
    // In CBC the first plain block is the deciphered first cipher block XORed with the IV, so this
    // computes what c1 must decrypt to.
    for (int i = 0; i < 16; ++i) {
        p1[static_cast<std::size_t>(i)] ^= iv[static_cast<std::size_t>(i)];
    }
    // Sixteen bytes of 0x10 are a whole block of PKCS7 padding. XORing them with c1 before
    // enciphering undoes the chaining step, so the 32-byte body decrypts to the 16 bytes of p1.
    Bytes padding(16, 0x10);
    for (int i = 0; i < 16; ++i) {
        padding[static_cast<std::size_t>(i)] ^= c1[static_cast<std::size_t>(i)];
    }
    Bytes body = c1;
    const Bytes c2 = AesBlock(padding, true);
    body.insert(body.end(), c2.begin(), c2.end());

    TempFolder folder;
    // The tool confirms that the hand-built body is valid before DecryptPacket is judged by it.
    ASSERT_EQ(OpenSslEnc("aes-256-cbc", "-d", body, folder), p1);

    CryptoUtil::Enabled = true;
    std::int32_t count = static_cast<std::int32_t>(body.size());
    CryptoUtil::DecryptPacket(body, count);
    // Stripping the leading 0xFF 0xFF as a marker would leave 30 bytes, which is not a whole
    // number of blocks.
    EXPECT_EQ(count, 16);
    EXPECT_EQ(body, p1);
}

TEST_F(CryptoUtilTest, BadReceivedBodiesFailTheReceiveAndLogTheReason)
{
    CryptoUtil::Configure(Aes256);
    TempFolder folder;
    Bytes zeroPadded(16, 0x41);
    zeroPadded[15] = 0x00; // a last byte of 0 is never valid PKCS7
    const Bytes badPadding = OpenSslEnc("aes-256-cbc", "-nopad", zeroPadded, folder);
    // 5 bytes encrypt to 16, and the marker makes 18, so the body is not a multiple of the block
    // size.
    Bytes withMarker = CryptoUtil::AddMarker(CryptoUtil::Encrypt(Pattern(5)));

    // Counts of 32 and -16 are both multiples of 16, so a remainder check alone would let them
    // through; they have to be compared with the buffer size and with zero.
    const struct {
        const char* name;
        Bytes body;
        std::int32_t count;
    } cases[] = {
        {"15 bytes", Pattern(15), 15},
        {"17 bytes", Pattern(17), 17},
        {"nothing", Pattern(16), 0},
        {"bad padding", badPadding, 16},
        {"our own marker", withMarker, static_cast<std::int32_t>(withMarker.size())},
        {"count beyond the buffer", Pattern(16), 32},
        {"negative count", Pattern(16), -16},
    };
    CryptoUtil::Enabled = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ConsoleCapture log(false);
        Bytes buffer = c.body;
        std::int32_t count = c.count;
        EXPECT_THROW(CryptoUtil::DecryptPacket(buffer, count), CryptoError);
        // A failed receive must leave both in-out arguments as they were, so the caller never sees
        // half-decrypted data.
        EXPECT_EQ(buffer, c.body);
        EXPECT_EQ(count, c.count);
        // The entries are taken before DecryptRange runs below, so the single expected line
        // belongs to DecryptPacket alone.
        const auto lines = log.Entries();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].type, engine::LogType::Error);
        EXPECT_EQ(lines[0].text.rfind("解密失败: ", 0), 0u) << lines[0].text;
        EXPECT_EQ(lines[0].text.find(Aes256.Key), std::string::npos);
        EXPECT_EQ(lines[0].text.find(Hex(CryptoUtil::Key())), std::string::npos);
        // The switch-independent form gives nothing for the same input.
        EXPECT_FALSE(CryptoUtil::DecryptRange(c.body, c.count).has_value());
    }
}

TEST_F(CryptoUtilTest, DecryptRoundTripsEveryLengthAndIgnoresTheSwitch)
{
    for (const bool enabled : {false, true}) {
        CryptoUtil::Enabled = enabled;
        for (std::size_t size = 0; size <= 48; ++size) {
            const Bytes plain = Pattern(size);
            const Bytes cipher = CryptoUtil::Encrypt(plain);
            // Integer division counts the full blocks and one more is always added: size 0 gives
            // 16, 15 gives 16, 16 gives 32 and 48 gives 64.
            EXPECT_EQ(cipher.size(), (size / 16 + 1) * 16);
            EXPECT_EQ(CryptoUtil::Decrypt(cipher), plain) << size;
        }
    }
}

TEST_F(CryptoUtilTest, EncryptFileAndWriteFile)
{
    TempFolder folder;
    const Bytes plain = Pattern(300);
    WriteBytes(folder.Path() / "plain.bin", plain);
    EXPECT_EQ(CryptoUtil::EncryptFile(folder.Path() / "plain.bin"), CryptoUtil::Encrypt(plain));

    {
        test_support::ConsoleCapture log(false);
        EXPECT_FALSE(CryptoUtil::EncryptFile(folder.Path() / "missing.bin").has_value());
        const auto lines = log.Entries();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text.rfind("加密失败: ", 0), 0u) << lines[0].text;
    }

    const fs::path target = folder.Path() / "a" / "b" / "c.bin";
    // Neither "a" nor "b" exists yet, so the write has to create the parent folders.
    CryptoUtil::WriteFile(plain, target);
    EXPECT_EQ(ReadBytes(target), plain);
    // Writing 3 bytes over 300 shows that the old content is replaced entirely, with no tail left
    // behind.
    CryptoUtil::WriteFile(Pattern(3), target);
    EXPECT_EQ(ReadBytes(target), Pattern(3));
    // Nothing but the file itself is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(CryptoUtilTest, SendAndReceiveRunTogetherOnTwoThreads)
{
    CryptoUtil::Enabled = true;
    const Bytes plain = Pattern(1024);
    const Bytes body = CryptoUtil::Encrypt(plain);
    std::atomic<int> failures{0};
    {
        // Both threads live in this inner scope, and a jthread joins in its destructor, so the
        // failure count is read only after both loops end. The switch is set before they start and
        // not touched while they run.
        std::jthread sender([&] {
            for (int i = 0; i < 200; ++i) {
                if (CryptoUtil::EncryptPacket(plain).size() != body.size() + 2) {
                    ++failures;
                }
            }
        });
        std::jthread receiver([&] {
            for (int i = 0; i < 200; ++i) {
                // DecryptPacket replaces the buffer's contents, so each round needs a new copy of
                // the cipher text.
                Bytes buffer = body;
                std::int32_t count = static_cast<std::int32_t>(buffer.size());
                CryptoUtil::DecryptPacket(buffer, count);
                if (buffer != plain) {
                    ++failures;
                }
            }
        });
    }
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
} // namespace club
