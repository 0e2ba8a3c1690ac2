/*
 * Enciphers and deciphers whole byte arrays with AES-CBC through OpenSSL. Settings are decoded and
 * checked into a read-only CipherState kept in one mutex-guarded slot, which Configure fills, or
 * the first use does from the development values. Each cipher run copies the shared pointer out of
 * the slot, makes a fresh context from it and does update and final without holding the lock. The
 * packet methods add the switch and the two-byte marker on top. Deciphering reports failure as an
 * empty optional, which DecryptPacket turns into an exception.
 */
#include "core/crypto/CryptoUtil.h"

#include <climits>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

#include <openssl/err.h>
#include <openssl/evp.h>

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Console.h"
#include "platform/engine/RegularFile.h"

namespace club {

namespace {

// The AES block length in bytes, which is also the CBC IV length and the most that padding can
// add.
constexpr std::size_t BlockSize = 16;

// These deleters let unique_ptr release the OpenSSL objects on every way out, exceptions included.
struct CipherFree {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// Built once per Configure and read-only afterwards; operations hold a reference while they run.
struct CipherState {
    CryptoUtil::Bytes key;
    CryptoUtil::Bytes iv;
    std::unique_ptr<EVP_CIPHER, CipherFree> cipher;
};

// Strict base64 (RFC 4648 alphabet, padding required); nothing on any other input.
std::optional<CryptoUtil::Bytes> DecodeBase64(const std::string& text)
{
    // The empty test must come first because back() below needs a character; the INT_MAX bound is
    // there because EVP_DecodeBlock takes an int length.
    if (text.empty() || text.size() % 4 != 0 || text.size() > INT_MAX) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    // An '=' anywhere but in the counted tail fails here. The test is needed because
    // EVP_DecodeBlock by itself tolerates white space around the text.
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const char c = text[i];
        const bool valid = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '+' || c == '/';
        if (!valid) {
            return std::nullopt;
        }
    }
    CryptoUtil::Bytes out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0 || static_cast<std::size_t>(n) != out.size()) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts padding as zero bytes, so they are cut here: 24 characters ending in
    // "==" decode to 18 bytes, and 16 remain.
    out.resize(out.size() - padding);
    return out;
}

// Takes the oldest entry of this thread's OpenSSL error queue and empties the rest, so that a
// later failure does not report a stale cause.
std::string OpenSslReason(const char* fallback)
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return fallback;
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// The decoded key length picks the AES variant. Everything is checked before the state is built,
// so a failure throws and leaves nothing half filled.
std::shared_ptr<const CipherState> MakeState(const CryptoSettings& settings)
{
    auto key = DecodeBase64(settings.Key);
    if (!key || (key->size() != 16 && key->size() != 24 && key->size() != 32)) {
        throw std::invalid_argument("cipher key setting must be base64 of 16, 24 or 32 bytes");
    }
    auto iv = DecodeBase64(settings.IV);
    if (!iv || iv->size() != BlockSize) {
        throw std::invalid_argument("cipher IV setting must be base64 of 16 bytes");
    }
    const char* name = key->size() == 16 ? "AES-128-CBC" : key->size() == 24 ? "AES-192-CBC" : "AES-256-CBC";
    // Fetched once: an implicit fetch on every message would cost a provider look-up each time.
    std::unique_ptr<EVP_CIPHER, CipherFree> cipher(EVP_CIPHER_fetch(nullptr, name, nullptr));
    if (!cipher) {
        throw std::runtime_error("cipher " + std::string(name) + " is not available: " + OpenSslReason("no provider"));
    }
    auto state = std::make_shared<CipherState>();
    state->key = std::move(*key);
    state->iv = std::move(*iv);
    state->cipher = std::move(cipher);
    return state;
}

std::mutex& StateMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers must hold StateMutex while they use the returned reference.
std::shared_ptr<const CipherState>& StateSlot()
{
    static std::shared_ptr<const CipherState> state;
    return state;
}

// Building under the lock means that two threads arriving first together share one state. The
// returned copy keeps that state alive for its holder even if Configure replaces the slot
// meanwhile.
std::shared_ptr<const CipherState> State()
{
    const std::lock_guard lock(StateMutex());
    auto& slot = StateSlot();
    if (!slot) {
        slot = MakeState(CryptoSettings::Development());
    }
    return slot;
}

// Starts a context at the configured IV. Padding is left at OpenSSL's default, which is PKCS7.
ContextPtr NewContext(const CipherState& state, bool encrypt)
{
    ContextPtr context(EVP_CIPHER_CTX_new());
    if (!context) {
        throw CryptoError("cannot create a cipher context");
    }
    const int ok = encrypt ? EVP_EncryptInit_ex2(context.get(), state.cipher.get(), state.key.data(), state.iv.data(), nullptr)
                           : EVP_DecryptInit_ex2(context.get(), state.cipher.get(), state.key.data(), state.iv.data(), nullptr);
    if (ok != 1) {
        throw CryptoError("cannot start the cipher: " + OpenSslReason("init failed"));
    }
    return context;
}

// Cipher text of data, written after `prefix` bytes left free at the front of the result.
CryptoUtil::Bytes EncryptWithRoom(std::span<const std::uint8_t> data, std::size_t prefix)
{
    // Leaves room for the padding block, so the output lengths still fit OpenSSL's int counters.
    if (data.size() > static_cast<std::size_t>(INT_MAX) - BlockSize) {
        throw CryptoError("data too large to encipher in one call");
    }
    const auto state = State();
    ContextPtr context = NewContext(*state, true);
    // Padding adds 1 to 16 bytes, so one extra block is enough. With a prefix of 2, 20 bytes of
    // data give 16 from update and 16 from final, 34 in all.
    CryptoUtil::Bytes out(prefix + data.size() + BlockSize);
    int written = 0;
    // Empty data skips the update, and the final step alone then yields one full block of padding.
    if (!data.empty() && EVP_EncryptUpdate(context.get(), out.data() + prefix, &written, data.data(),
                                           static_cast<int>(data.size())) != 1) {
        throw CryptoError("cannot encipher: " + OpenSslReason("update failed"));
    }
    int tail = 0;
    if (EVP_EncryptFinal_ex(context.get(), out.data() + prefix + written, &tail) != 1) {
        throw CryptoError("cannot encipher: " + OpenSslReason("final block failed"));
    }
    out.resize(prefix + static_cast<std::size_t>(written) + static_cast<std::size_t>(tail));
    return out;
}

// Plain bytes, or the reason why not.
std::optional<CryptoUtil::Bytes> TryDecrypt(std::span<const std::uint8_t> data, std::string& reason)
{
    // Padding makes even an empty message 16 bytes long, so a length of 0 is never valid cipher
    // text.
    if (data.empty() || data.size() % BlockSize != 0) {
        reason = "cipher text length " + std::to_string(data.size()) + " is not a positive multiple of 16";
        return std::nullopt;
    }
    if (data.size() > static_cast<std::size_t>(INT_MAX)) {
        reason = "cipher text too large";
        return std::nullopt;
    }
    // Exceptions from State and NewContext become a reason too, so callers have a single failure
    // path.
    try {
        const auto state = State();
        ContextPtr context = NewContext(*state, false);
        CryptoUtil::Bytes out(data.size() + BlockSize);
        int written = 0;
        if (EVP_DecryptUpdate(context.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1) {
            reason = OpenSslReason("decipher failed");
            return std::nullopt;
        }
        int tail = 0;
        // Update holds back the last block until its padding is checked and stripped here: 32
        // bytes of cipher text for 20 plain ones give written 16 and tail 4.
        if (EVP_DecryptFinal_ex(context.get(), out.data() + written, &tail) != 1) {
            reason = "bad padding (" + OpenSslReason("bad decrypt") + ")";
            return std::nullopt;
        }
        out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(tail));
        return out;
    } catch (const std::exception& error) {
        reason = error.what();
        return std::nullopt;
    }
}

} // namespace

// The state is built before the lock is taken, so a bad setting throws with the old state still
// installed. Operations already running finish with the state they hold.
void CryptoUtil::Configure(const CryptoSettings& settings)
{
    auto state = MakeState(settings);
    const std::lock_guard lock(StateMutex());
    StateSlot() = std::move(state);
}

CryptoUtil::Bytes CryptoUtil::EncryptPacket(Bytes data)
{
    if (!Enabled.load(std::memory_order_acquire)) {
        return data;
    }
    // Reserving the two marker bytes up front avoids copying the cipher text a second time.
    Bytes out = EncryptWithRoom(data, 2);
    out[0] = static_cast<std::uint8_t>(Marker & 0xFF);
    out[1] = static_cast<std::uint8_t>((Marker >> 8) & 0xFF);
    return out;
}

void CryptoUtil::DecryptPacket(Bytes& buffer, std::int32_t& count)
{
    if (!Enabled.load(std::memory_order_acquire)) {
        return;
    }
    // With the switch on, a count of 0 fails as well. DecryptRange has already logged the reason,
    // so the exception only names the size.
    auto plain = DecryptRange(buffer, count);
    if (!plain) {
        throw CryptoError("packet body of " + std::to_string(count) + " bytes could not be deciphered");
    }
    // The length is read before the move empties plain.
    count = static_cast<std::int32_t>(plain->size());
    buffer = std::move(*plain);
}

CryptoUtil::Bytes CryptoUtil::Encrypt(std::span<const std::uint8_t> data)
{
    return EncryptWithRoom(data, 0);
}

// Does not encipher and ignores the switch. Applied to the result of Encrypt, it gives the same
// bytes as EncryptPacket with the switch on.
CryptoUtil::Bytes CryptoUtil::AddMarker(std::span<const std::uint8_t> data)
{
    Bytes out;
    out.reserve(data.size() + 2);
    out.push_back(static_cast<std::uint8_t>(Marker & 0xFF));
    out.push_back(static_cast<std::uint8_t>((Marker >> 8) & 0xFF));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::optional<CryptoUtil::Bytes> CryptoUtil::Decrypt(std::span<const std::uint8_t> data)
{
    std::string reason;
    auto plain = TryDecrypt(data, reason);
    if (!plain) {
        engine::Console::LogError("解密失败: " + reason);
    }
    return plain;
}

std::optional<CryptoUtil::Bytes> CryptoUtil::DecryptRange(std::span<const std::uint8_t> buffer, std::int32_t count)
{
    // first() below requires a count within the span, so the range is tested before the call.
    if (count < 0 || static_cast<std::size_t>(count) > buffer.size()) {
        engine::Console::LogError("解密失败: count " + std::to_string(count) + " outside a buffer of " +
                                  std::to_string(buffer.size()) + " bytes");
        return std::nullopt;
    }
    return Decrypt(buffer.first(static_cast<std::size_t>(count)));
}

// Holds the whole file in memory. A CryptoError from Encrypt is caught here as well, and an empty
// file gives 16 bytes, not a failure.
std::optional<CryptoUtil::Bytes> CryptoUtil::EncryptFile(const std::filesystem::path& path)
{
    try {
        if (std::string why; !engine::RegularFile::Check(path, &why)) {
            throw std::runtime_error("cannot open " + path.string() + ": it " + why);
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            throw std::runtime_error("cannot open " + path.string());
        }
        Bytes content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            throw std::runtime_error("cannot read " + path.string());
        }
        return Encrypt(content);
    } catch (const std::exception& error) {
        engine::Console::LogError(std::string("加密失败: ") + error.what());
        return std::nullopt;
    }
}

void CryptoUtil::WriteFile(std::span<const std::uint8_t> bytes, const std::filesystem::path& path)
{
    // A bare file name has an empty parent path, and then there is no folder to create.
    const auto folder = path.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder);
    }
    engine::AtomicFileWriter::Write(path, bytes);
}

// Returns a copy, which a later Configure does not change. Called before Configure, it installs
// the development state first, as any other use does.
CryptoUtil::Bytes CryptoUtil::Key()
{
    return State()->key;
}

CryptoUtil::Bytes CryptoUtil::IV()
{
    return State()->iv;
}

} // namespace club
