// Packet encipher and decipher of 1 KB bodies against bare OpenSSL EVP calls that, like the
// packet cipher, make a fresh context for every message. Compare each pair's time per message.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <openssl/evp.h>

#include "core/crypto/CryptoUtil.h"

namespace {

using club::CryptoUtil;
using Bytes = CryptoUtil::Bytes;

// An exact multiple of the 16-byte AES block, so CBC padding adds a whole extra block: 1,024 bytes
// become 1,040.
constexpr std::size_t BodySize = 1024;

// A repeatable pattern starting 7, 38, 69. Since 31 is odd, the bytes run through all 256 values
// before repeating, four times over in one body.
Bytes Body()
{
    Bytes body(BodySize);
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<std::uint8_t>(i * 31 + 7);
    }
    return body;
}

// Lets unique_ptr free the context at the end of each iteration, which keeps its release inside
// the timed work.
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Any size other than 16 or 24 selects AES-256, which reads 32 key bytes. With OpenSSL 3 these
// handles make each init look up the implementation again, the cost FetchedCipher avoids.
const EVP_CIPHER* BareCipher(std::size_t keySize)
{
    return keySize == 16 ? EVP_aes_128_cbc() : keySize == 24 ? EVP_aes_192_cbc() : EVP_aes_256_cbc();
}

// The bare calls with the cipher fetched once, as the packet cipher does: shows the wrapper's own cost.
const EVP_CIPHER* FetchedCipher(std::size_t keySize)
{
    // The static is filled by the first call, and later key sizes are ignored. That holds here
    // because both callers pass the size of CryptoUtil::Key().
    static EVP_CIPHER* fetched = EVP_CIPHER_fetch(
        nullptr, keySize == 16 ? "AES-128-CBC" : keySize == 24 ? "AES-192-CBC" : "AES-256-CBC", nullptr);
    return fetched;
}

void PacketEncipher(benchmark::State& state)
{
    CryptoUtil::Enabled = true;
    const Bytes body = Body();
    for (auto _ : state) {
        Bytes wire = CryptoUtil::EncryptPacket(body);
        benchmark::DoNotOptimize(wire.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}

// Fetched picks the cipher's source at compile time; everything else in the two variants is
// identical.
template <bool Fetched>
void BareEvpEncipher(benchmark::State& state)
{
    const Bytes key = CryptoUtil::Key();
    const Bytes iv = CryptoUtil::IV();
    const Bytes body = Body();
    for (auto _ : state) {
        // The same work around the cipher: a copy of the body in, a marker and the cipher text out.
        Bytes data = body;
        // Two marker bytes, the body, and one block of room for the padding: 2 + 1,024 + 16 =
        // 1,042.
        Bytes wire(2 + data.size() + 16);
        wire[0] = 0xFF;
        wire[1] = 0xFF;
        std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
        EVP_EncryptInit_ex(context.get(), Fetched ? FetchedCipher(key.size()) : BareCipher(key.size()), nullptr, key.data(), iv.data());
        int n = 0;
        int tail = 0;
        EVP_EncryptUpdate(context.get(), wire.data() + 2, &n, data.data(), static_cast<int>(data.size()));
        // Final writes the padding block after the n bytes already produced. Here n is 1,024 and
        // tail 16, so the resize keeps all 1,042 bytes.
        EVP_EncryptFinal_ex(context.get(), wire.data() + 2 + n, &tail);
        wire.resize(static_cast<std::size_t>(2 + n + tail));
        benchmark::DoNotOptimize(wire.data());
    }
    // Counts body bytes only, without marker or padding, so the throughput of all the benchmarks
    // is comparable.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}

void PacketDecipher(benchmark::State& state)
{
    CryptoUtil::Enabled = true;
    const Bytes cipher = CryptoUtil::Encrypt(Body());
    for (auto _ : state) {
        // Copied afresh so that every iteration starts from cipher text, whatever the call leaves
        // in the buffer.
        Bytes buffer = cipher; // the socket reader's receive buffer
        std::int32_t count = static_cast<std::int32_t>(buffer.size());
        CryptoUtil::DecryptPacket(buffer, count);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}

template <bool Fetched>
void BareEvpDecipher(benchmark::State& state)
{
    const Bytes key = CryptoUtil::Key();
    const Bytes iv = CryptoUtil::IV();
    // The same cipher text PacketDecipher uses, passed to EVP from its first byte with no marker
    // skipped.
    const Bytes cipher = CryptoUtil::Encrypt(Body());
    for (auto _ : state) {
        Bytes buffer = cipher;
        // EVP may need up to one block more than its input while deciphering, hence the extra 16
        // bytes.
        Bytes plain(buffer.size() + 16);
        std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
        EVP_DecryptInit_ex(context.get(), Fetched ? FetchedCipher(key.size()) : BareCipher(key.size()), nullptr, key.data(), iv.data());
        int n = 0;
        int tail = 0;
        EVP_DecryptUpdate(context.get(), plain.data(), &n, buffer.data(), static_cast<int>(buffer.size()));
        // Update holds back the last block until Final has checked its padding. From 1,040 bytes,
        // n is 1,024 and tail 0, because the last block is all padding.
        EVP_DecryptFinal_ex(context.get(), plain.data() + n, &tail);
        plain.resize(static_cast<std::size_t>(n + tail));
        buffer = std::move(plain);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BodySize));
}

// Each bare variant runs before the packet cipher it is compared with; the explicit names replace
// the template arguments in the report.
BENCHMARK(BareEvpEncipher<false>)->Name("BareEvpEncipher");
BENCHMARK(BareEvpEncipher<true>)->Name("BareEvpEncipherFetchedOnce");
BENCHMARK(PacketEncipher);
BENCHMARK(BareEvpDecipher<false>)->Name("BareEvpDecipher");
BENCHMARK(BareEvpDecipher<true>)->Name("BareEvpDecipherFetchedOnce");
BENCHMARK(PacketDecipher);

} // namespace
