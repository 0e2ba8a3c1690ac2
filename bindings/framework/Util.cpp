/*
 * Gathers the helpers that scripts call for conversions, hashes, files, logs, device facts,
 * preferences, sound and pooled scene objects. Many methods just forward to a manager or settings
 * class, while the shared work sits in the unnamed namespace: number conversion goes through
 * WholeNumber and SingleOf, pool access through Pools and Pooled, playback through WithAudio.
 * Unusable arguments and a missing pool manager throw, whereas a dead pooled object or an absent
 * audio manager makes the call do nothing. The state kept here is one cached path, which
 * PBDataPath fills and ResetForTests clears.
 */
#include "bindings/framework/Util.h"

#include <algorithm>
#include <any>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "assets/objects/AudioMgr.h"
#include "assets/pools/ObjectPoolManager.h"
#include "assets/loaders/ResourcePaths.h"
#include "assets/loaders/ResourcesSetting.h"
#include "core/app/AppContainer.h"
#include "core/app/ClipboardUtil.h"
#include "core/text/CompositeFormat.h"
#include "core/crypto/Crc32.h"
#include "core/log/DebugLog.h"
#include "core/text/FormatUtil.h"
#include "core/app/LocalDatabaseManager.h"
#include "core/app/ManagerNames.h"
#include "core/crypto/Md5.h"
#include "services/NetStateWatcher.h"
#include "core/app/SoundSettings.h"
#include "core/text/TextNumbers.h"
#include "core/time/TickClock.h"
#include "core/time/TimeSource.h"
#include "net/socket/NetManager.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/Vibration.h"
#include "platform/engine/assets/Texture2D.h"
#include "core/native/AndroidNativeToolsBridge.h"
#include "services/bi/BIHelper.h"
#include "update/ServiceManager.h"

namespace club {

namespace {

// ---- paths from scripts ----

// The system's file calls take a path up to its first zero byte, so such a path would act on
// another file: refused instead.
void RefuseZeroByte(std::string_view member, std::string_view path) {
  if (path.find('\0') != std::string_view::npos) {
    throw std::invalid_argument("Util." + std::string(member) + ": the path holds a zero byte");
  }
}

// ---- number texts ----

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text, so it lives no longer than that text; a text of
// blanks alone gives an empty view.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A whole number: blanks around it, an optional sign, decimal digits.
bool ParseWhole(std::string_view text, std::int64_t& out, bool& overflow) {
  // The flag separates the two ways to fail: false with overflow set means digits that do not fit,
  // false without it means no whole number at all. On failure out keeps its old value.
  overflow = false;
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The empty test is needed because all_of holds for an empty range, so a lone "-" would pass. "+
  // 5" fails too, since the blank after the sign is no digit.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  // Parsed as the magnitude in unsigned 64 bits, so that the smallest value fits too.
  std::uint64_t magnitude = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  constexpr std::uint64_t kLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // A negative number may be one larger in magnitude: 9223372036854775808 is refused as it stands
  // but accepted with a minus sign.
  if (result.ec == std::errc::result_out_of_range || magnitude > kLimit + (negative ? 1 : 0)) {
    overflow = true;
    return false;
  }
  // Negating in unsigned arithmetic avoids signed overflow: 5 becomes 2^64 - 5, which converts to
  // -5, and 2^63 converts to the smallest 64-bit value.
  out = negative ? static_cast<std::int64_t>(~magnitude + 1) : static_cast<std::int64_t>(magnitude);
  return true;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Being noreturn lets WholeNumber end with this call and no return value. The message names the
// kind when the value is an Other and says "value" otherwise.
[[noreturn]] void ThrowUnconvertible(const Util::AnyValue& value, const char* target) {
  const auto* other = std::get_if<Util::Other>(&value);
  throw std::invalid_argument(std::string("cannot convert a ") + (other ? other->kind : "value") + " to " + target);
}

[[noreturn]] void ThrowOutOfRange(const std::string& shown, const char* target) {
  throw std::out_of_range(shown + " is outside the range of " + std::string(target));
}

std::string NumberText(double value) { return CompositeFormat::FormatNumber(value, ""); }

// The value as a whole number in [low, high]: numbers round half to even.
std::int64_t WholeNumber(const Util::AnyValue& value, std::int64_t low, std::int64_t high, const char* target) {
  // Nil counts as 0 and a bool as 1 or 0, both without a look at the range.
  if (std::holds_alternative<std::monostate>(value)) return 0;
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
  if (const double* number = std::get_if<double>(&value)) {
    if (!std::isfinite(*number)) ThrowOutOfRange(NumberText(*number), target);
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested after
    // rounding: for 32 bits 2147483647.4 still fits, while 2147483647.5 rounds to 2147483648 and
    // is refused.
    const double rounded = std::nearbyint(*number);
    // Both bounds are powers of two or one less, so the comparisons in double are exact where it matters.
    if (!(rounded >= static_cast<double>(low) && rounded < -static_cast<double>(low) &&
          (high == std::numeric_limits<std::int64_t>::max() || rounded <= static_cast<double>(high)))) {
      ThrowOutOfRange(NumberText(*number), target);
    }
    // The cast is defined because the value is known to fit. The upper test relies on low being
    // minus a power of two: the largest 64-bit value turns into 2^63 as a double, so "<= high"
    // would let 2^63 in, while "< -low" keeps it out.
    return static_cast<std::int64_t>(rounded);
  }
  if (const std::int64_t* whole = std::get_if<std::int64_t>(&value)) {
    if (*whole < low || *whole > high) ThrowOutOfRange(std::to_string(*whole), target);
    return *whole;
  }
  if (const std::string* text = std::get_if<std::string>(&value)) {
    std::int64_t parsed = 0;
    bool overflow = false;
    // Text is not rounded as numbers are: the number 2.5 gives 2, but the text "2.5" is an invalid
    // argument. Too many digits are reported as a range error instead.
    if (!ParseWhole(*text, parsed, overflow)) {
      if (overflow) ThrowOutOfRange(Quoted(*text), target);
      throw std::invalid_argument("the text " + Quoted(*text) + " is not a whole number");
    }
    if (parsed < low || parsed > high) ThrowOutOfRange(Quoted(*text), target);
    return parsed;
  }
  // What gets this far is neither nil, bool, number nor text.
  ThrowUnconvertible(value, target);
}

float SingleOf(double number, const std::string& shown) {
  // The test comes before the cast because converting a double beyond the range of float is
  // undefined behaviour. NaN and the infinities are refused here as well.
  if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
    ThrowOutOfRange(shown, "a single-precision number");
  }
  return static_cast<float>(number);
}

// Two-digit (at least) decimal text with the sign in front: -5 gives "-05".
std::string TwoDigits(std::int64_t value) {
  // Adding 1 before the negation and again after it keeps the smallest 64-bit value from
  // overflowing: -5 becomes -4, then 4, then 5.
  const std::uint64_t magnitude = value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  // The padding counts digits and not the sign, and longer numbers stay whole: 100 gives "100".
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// ---- text files ----

void AppendUtf8(std::string& out, char32_t c) {
  // Surrogates and values past the Unicode range have no UTF-8 form. FromWideUnits passes its lone
  // surrogates on unchecked and relies on this replacement.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // Two bytes carry 5 and 6 bits: U+00E9 gives C3 A9.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+20AC gives E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    // Four bytes carry 3, 6, 6 and 6 bits: U+1F600 gives F0 9F 98 80.
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Joins width bytes into one number, taking the most significant first, so little-endian input is
// read from its far end: the bytes 41 00 give 0x0041. The caller makes sure that at + width stays
// inside the bytes.
std::uint32_t Unit(std::string_view bytes, std::size_t at, std::size_t width, bool bigEndian) {
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < width; ++k) {
    const auto byte = static_cast<std::uint8_t>(bytes[at + (bigEndian ? k : width - 1 - k)]);
    value = (value << 8) | byte;
  }
  return value;
}

// UTF-16 or UTF-32 code units after a byte-order mark, as UTF-8; a lone surrogate or a cut unit
// becomes U+FFFD.
std::string FromWideUnits(std::string_view bytes, std::size_t width, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at + width <= bytes.size()) {
    std::uint32_t unit = Unit(bytes, at, width, bigEndian);
    at += width;
    // A high surrogate is joined with its partner when one more whole unit follows.
    if (width == 2 && unit >= 0xD800 && unit <= 0xDBFF && at + 2 <= bytes.size()) {
      const std::uint32_t low = Unit(bytes, at, 2, bigEndian);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half gives 10 bits: D83D and DE00 make 0x10000 + 0xF400 + 0x200 = 0x1F600. When the
        // second unit is no low surrogate, the position does not move past it, so the next round
        // reads it in its own right.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      }
    }
    AppendUtf8(out, static_cast<char32_t>(unit));
  }
  // Bytes left over are fewer than one unit, and together they give a single U+FFFD.
  if (at != bytes.size()) AppendUtf8(out, 0xFFFD);
  return out;
}

std::string TextOfBytes(std::string_view bytes) {
  // substr cuts the mark's length down to what is there, so a file shorter than the mark compares
  // unequal instead of failing.
  const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  using namespace std::string_view_literals;
  if (starts("\xEF\xBB\xBF"sv)) return std::string(bytes.substr(3));
  // The four-byte mark has to be tried before FF FE, which is its own beginning; otherwise UTF-32
  // text would be read as UTF-16. The sv suffix keeps the zero bytes in the mark, where a plain C
  // string would end at the first.
  if (starts("\xFF\xFE\x00\x00"sv)) return FromWideUnits(bytes.substr(4), 4, false);
  if (starts("\x00\x00\xFE\xFF"sv)) return FromWideUnits(bytes.substr(4), 4, true);
  if (starts("\xFF\xFE"sv)) return FromWideUnits(bytes.substr(2), 2, false);
  if (starts("\xFE\xFF"sv)) return FromWideUnits(bytes.substr(2), 2, true);
  // Without a mark the bytes are returned as they are, with no check that they form valid UTF-8.
  return std::string(bytes);
}

// ---- stored settings ----

// ---- pools ----

ObjectPoolManager& Pools() {
  // The container is asked for the manager only once it exists, so a call before start-up ends in
  // the same exception as a missing registration.
  ObjectPoolManager* pools =
      AppContainerExists() ? AppContainer().CachedManager<ObjectPoolManager>(ManagerNames::ObjectPool) : nullptr;
  if (pools == nullptr) throw std::logic_error("the object pool manager \"ObjectPoolManager\" is not registered");
  return *pools;
}

engine::GameObject* Pooled(const std::string& poolName, std::int32_t index) {
  engine::GameObject* object = Pools().GetSpawned(poolName, index);
  // An object the engine no longer counts as alive is turned into null, so callers need one
  // pointer test. A missing pool manager still throws from Pools().
  return engine::IsAlive(object) ? object : nullptr;
}

void PlaceAt(const std::string& poolName, std::int32_t index, const engine::Vector3& position, bool world) {
  engine::GameObject* object = Pooled(poolName, index);
  if (object == nullptr) return;
  if (world) {
    object->GetTransform()->SetPosition(position);
  } else {
    object->GetTransform()->SetLocalPosition(position);
  }
  // Placing an object also renames it to its index, so object 12 is called "12" afterwards; this
  // holds for local and world placement alike.
  object->SetName(std::to_string(index));
}

void ReadPosition(const std::string& poolName, std::int32_t index, bool world, float& x, float& y, float& z) {
  // Without a live object the zero vector stays, so the caller gets 0, 0, 0, just as for an object
  // at the origin.
  engine::Vector3 position = engine::Vector3::Zero();
  if (const engine::GameObject* object = Pooled(poolName, index)) {
    const engine::Transform* transform = object->GetTransform();
    position = world ? transform->GetPosition() : transform->GetLocalPosition();
  }
  x = position.x;
  y = position.y;
  z = position.z;
}

std::optional<std::string>& CachedPBDataPath() {
  // Created on first use and handed out by reference, so PBDataPath and ResetForTests work on the
  // same value.
  static std::optional<std::string> cached;
  return cached;
}

template <class F>
void WithAudio(F&& call) {
  // Without an audio manager the request is dropped silently, and the caller gets no sign of it.
  if (AudioMgr* audio = AudioMgr::Instance()) call(*audio);
}

}  // namespace

// ---- conversion, random numbers, text ----

std::int32_t Util::Int(const AnyValue& value) {
  // The bounds passed here make the narrowing cast lossless.
  return static_cast<std::int32_t>(WholeNumber(value, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max(), "a 32-bit integer"));
}

std::int64_t Util::Long(const AnyValue& value) {
  return WholeNumber(value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                     "a 64-bit integer");
}

float Util::Float(const AnyValue& value) {
  float single = 0;
  if (std::holds_alternative<std::monostate>(value)) {
    single = 0;
  } else if (const bool* flag = std::get_if<bool>(&value)) {
    single = *flag ? 1.0f : 0.0f;
  } else if (const double* number = std::get_if<double>(&value)) {
    single = SingleOf(*number, NumberText(*number));
  } else if (const std::int64_t* whole = std::get_if<std::int64_t>(&value)) {
    // Any 64-bit integer lies within the range of float, so no check is needed, but large ones
    // lose digits: 16777217 becomes 16777216.
    single = static_cast<float>(*whole);
  } else if (const std::string* text = std::get_if<std::string>(&value)) {
    double parsed = 0;
    if (!TextNumbers::TryParseInvariant(*text, parsed)) throw std::invalid_argument("the text " + Quoted(*text) + " is not a number");
    single = SingleOf(parsed, Quoted(*text));
  } else {
    ThrowUnconvertible(value, "a number");
  }
  double rounded = single;
  // Rounds to two decimals in double: 3.14159 becomes 314.159, then 314, then 3.14. Values of 1e16
  // and more have no fraction left to round and are passed over.
  if (std::fabs(rounded) < 1e16) rounded = std::nearbyint(rounded * 100) / 100;
  return static_cast<float>(rounded);
}

float Util::Random(float min, float max) {
  // NaN and the infinities are refused first, so an infinite span in the next test can come just
  // from finite bounds that lie far apart.
  if (!std::isfinite(min) || !std::isfinite(max)) {
    throw std::invalid_argument("Util.Random: the bounds must be finite numbers, not " + NumberText(min) +
                                " and " + NumberText(max));
  }
  // Bounds far apart (-3e38 and 3e38) would make the float span infinite.
  if (!std::isfinite(max - min)) {
    // One bound is widened before the subtraction, so the whole sum runs in double, where a span
    // of 6e38 fits.
    return static_cast<float>(min + (static_cast<double>(max) - min) * engine::Random::Value());
  }
  return engine::Random::Range(min, max);
}

std::int32_t Util::RandomInt(std::int32_t min, std::int32_t max) { return engine::Random::Range(min, max); }

std::string Util::Uid(std::string_view text) {
  // The part after the last underscore counts: "a_b_12" gives "12", a text without an underscore
  // comes back whole, and one ending in an underscore gives "".
  const std::size_t underscore = text.rfind('_');
  return std::string(underscore == std::string_view::npos ? text : text.substr(underscore + 1));
}

// ---- hashes and text checks ----

std::string Util::md5(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  // Line breaks are dropped before hashing, so a text has the same hash with either line ending:
  // "a\r\nb" is hashed as "ab".
  std::copy_if(text.begin(), text.end(), std::back_inserter(plain), [](char c) { return c != '\r' && c != '\n'; });
  return Md5::Hex(plain);
}

std::string Util::md5file(const std::string& path) {
  // Stands outside the try block so that a refused path keeps its invalid_argument type; failures
  // of the hashing itself are rethrown as runtime_error with a prefix.
  RefuseZeroByte("md5file", path);
  try {
    return Md5::FileHex(path);
  } catch (const std::exception& error) {
    throw std::runtime_error(std::string("md5file() fail, error:") + error.what());
  }
}

std::string Util::GetSecurityMd5String(std::string_view a, std::string_view b) {
  try {
    std::string joined;
    joined.reserve(a.size() + b.size() + 1);
    // The space marks where the first text ends, so "ab" with "c" and "a" with "bc" hash
    // differently.
    joined.append(a).append(" ").append(b);
    return Md5::Hex(joined, true);
  } catch (const std::exception& error) {
    DebugLog::LogException(error.what());
    // A failure is logged and shows up to the caller as an empty string.
    return {};
  }
}

std::uint32_t Util::ComputeCRC32(const std::filesystem::path& path) {
  RefuseZeroByte("ComputeCRC32", path.native());
  std::error_code error;
  // A missing file, a directory or a failed lookup gives 0, whereas a file that exists but cannot
  // be opened or read throws.
  if (!std::filesystem::is_regular_file(path, error)) return 0;
  // The pointer closes the file on every way out, including the throw below.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw std::system_error(errno, std::generic_category(), "cannot open " + engine::Excerpt(path.native()));
  Crc32 crc;
  std::vector<std::uint8_t> buffer(1 << 16);
  for (;;) {
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (read > 0) crc.AddBytes(std::span<const std::uint8_t>(buffer.data(), read));
    // A short read means the end or an error, and ferror tells which. A file of exactly 65536
    // bytes fills the buffer once and ends on a second read of zero bytes.
    if (read < buffer.size()) {
      if (std::ferror(file.get())) {
        throw std::system_error(errno, std::generic_category(), "cannot read " + path.string());
      }
      break;
    }
  }
  return crc.Value();
}

std::int32_t Util::CheckAcountRight(std::string_view text) {
  // The end anchor of the account pattern also matches before one final line feed.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  // The empty test comes first because all_of holds for an empty range, so "" and "\n" give 0.
  // Letters outside ASCII are refused.
  const bool allowed = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
  return allowed ? 1 : 0;
}

bool Util::CheckEmoji(std::string_view text) { return FormatUtil::ContainsEmoji(text); }

// ---- time ----

std::int64_t Util::GetTime() {
  return TimeSource::UnixMilliseconds();
}

std::string Util::FormatTime(std::int32_t seconds) {
  // Hours are not wrapped into days: 3661 gives "01:01:01" and 360000 gives "100:00:00". A
  // negative count skips both divisions and stays in the seconds: -5 gives "00:00:-05".
  std::int64_t rest = seconds;
  std::int64_t hours = 0;
  if (rest > 3599) {
    hours = rest / 3600;
    rest %= 3600;
  }
  std::int64_t minutes = 0;
  if (rest > 59) {
    minutes = rest / 60;
    rest %= 60;
  }
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(rest);
}

std::string Util::GetRefreshTime() {
  const DateTime now = TickClock::Now();
  // Pads to two digits, so five past nine reads "09:05".
  const auto part = [](int value) { return value < 10 ? "0" + std::to_string(value) : std::to_string(value); };
  return part(now.Hour()) + ":" + part(now.Minute());
}

std::uint32_t Util::GetTickTime() const { return TickClock::Instance().LastTick(); }

// ---- files and paths ----

std::string Util::DataPath() { return ResourcePaths::PersistentBundleDir(); }

std::optional<std::string> Util::PBDataPath() {
  std::optional<std::string>& cached = CachedPBDataPath();
  // Once a path is cached, a later change of ConfigSourceMode has no effect until ResetForTests
  // clears it.
  if (cached && !cached->empty()) return cached;
  if (ResourcesSetting::ConfigSourceMode == 1) {
    // The folder name is appended without a separator, so DataPath() has to end with one.
    cached = DataPath() + "conf" + "/";
  } else if (ResourcesSetting::ConfigSourceMode == 0) {
    cached = engine::Application::GetDataPath().string() + "/../" + "conf/data_proto" + "/";
  } else {
    // Other modes have no path and leave the cache empty, so the next call looks at the mode
    // again.
    return std::nullopt;
  }
  return cached;
}

std::string Util::AppContentBundlePath() { return ResourcePaths::BuiltinBundleDir(); }

std::string Util::GetRelativePath() { return "file://" + DataPath(); }

std::string Util::GetFileText(const std::string& path) {
  RefuseZeroByte("GetFileText", path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw std::runtime_error("Could not find file '" + engine::Excerpt(path) + "'.");
  }
  // Binary mode keeps the bytes as stored, which the byte-order marks in TextOfBytes depend on.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Could not open file '" + engine::Excerpt(path) + "': " + std::strerror(errno));
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Could not read file '" + engine::Excerpt(path) + "'.");
  return TextOfBytes(bytes);
}

bool Util::IsFileExistByPath(const std::string& path) {
  RefuseZeroByte("IsFileExistByPath", path);
  std::error_code error;
  // With the error code passed in, a failed lookup gives false instead of an exception; a
  // directory gives false too.
  return std::filesystem::is_regular_file(path, error);
}

bool Util::IsFileExist(const std::string& name) {
  RefuseZeroByte("IsFileExist", name);
  // The two parts are joined as plain text, so the separator has to come from the end of the root
  // or the start of the name.
  return IsFileExistByPath(ResourcePaths::PersistentRoot() + name);
}

std::vector<std::uint8_t> Util::CaptureScreenshotEx(engine::Rect rect, bool save) {
  // NaN has to be caught here because the size comparisons below are all false for it and would
  // let it through.
  if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height)) {
    throw std::invalid_argument("CaptureScreenshotEx: the rectangle holds a value that is no finite number");
  }
  // The upper limit is tested against one more than the maximum because the sides are cut to whole
  // pixels afterwards: a width half a pixel over the maximum still becomes the maximum.
  if (rect.width < 1 || rect.height < 1 || rect.width >= MaxCaptureSide + 1 || rect.height >= MaxCaptureSide + 1) {
    throw std::invalid_argument("CaptureScreenshotEx: the size " + NumberText(rect.width) + " x " +
                                NumberText(rect.height) + " is outside 1 to " + std::to_string(MaxCaptureSide));
  }
  const int width = static_cast<int>(rect.width);
  const int height = static_cast<int>(rect.height);
  // Far outside the screen everything reads black; keeping the corner near keeps the pixel
  // arithmetic in range.
  constexpr float kFar = 1 << 30;
  // Just the corner is clamped, to 2^30 either way; the size was checked above and is used in
  // whole pixels.
  const engine::Rect source(std::clamp(rect.x, -kFar, kFar), std::clamp(rect.y, -kFar, kFar),
                            static_cast<float>(width), static_cast<float>(height));
  const auto image = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGB24, false);
  image->ReadPixels(source, 0, 0);
  image->Apply();
  std::vector<std::uint8_t> png = image->EncodeToPNG();
  if (save) {
    // The file name is fixed, so each saved capture takes the place of the one before. The bytes
    // are returned whether or not they are saved.
    const std::string path = ResourcePaths::PersistentRoot() + "/Screenshot.png";
    engine::AtomicFileWriter::Write(path, png);
    engine::Console::Log("screenshot a picture: " + path);
  }
  return png;
}

// ---- logs and the BI context ----

void Util::Log(std::int32_t, std::string_view text) { DebugLog::Log(text); }
void Util::LogWarning(std::int32_t, std::string_view text) { DebugLog::Warning(text); }
// Ends in the same warning call as LogWarning. The integer argument of these four methods has no
// name and is not used.
void Util::LogError(std::int32_t, std::string_view text) { DebugLog::Warning(text); }
void Util::LogException(std::int32_t, std::string_view text) { DebugLog::LogException(text); }

void Util::LogBILog(const std::string& eventName, const std::string& payload) {
  // The payload travels as a std::string inside the any, so a receiver has to cast it back to
  // exactly that type.
  BIHelper::Send(eventName, std::any(payload));
}

void Util::InitRoleInfo(const std::string& key, const std::string& roleId, const std::string& roleName,
                        std::int32_t serverId, std::int32_t roleLevel) {
  BIHelper::InitRoleInfo(key, roleId, roleName, serverId, roleLevel);
}

void Util::SetRoleName(const std::string& roleName) { BIHelper::SetRoleName(roleName); }
void Util::SetRoleLevel(std::int32_t roleLevel) { BIHelper::SetRoleLevel(roleLevel); }

// ---- platform, device, versions ----

std::string Util::GetPlatform() {
  switch (engine::Application::GetPlatform()) {
    case engine::RuntimePlatform::Android:
      return "android";
    case engine::RuntimePlatform::IPhonePlayer:
      return "ios";
    case engine::RuntimePlatform::OSXPlayer:
      return "mac";
    default:
      // Covers whatever platform is not named above, not just the editor.
      return "editor";
  }
}

// Needs a live ServiceManager, unlike the three version getters after it, which read the static
// PackResVersion.
std::string Util::GetVersion() { return ServiceManager::GetInstance()->ResVersionString(); }

std::string Util::GetCurAPPVersion() { return ServiceManager::PackResVersion.ToShortString(); }
std::int32_t Util::GetCurAPPVersionInt() { return ServiceManager::PackResVersion.ToShort(); }
std::int32_t Util::GetCurResourceVersion() { return ServiceManager::PackResVersion.ToInt(); }

std::string Util::GetCurLanuage() {
  LanguageManager* language = LanguageManager::GetInstance();
  return language == nullptr ? std::string() : language->CurrentLanguage();
}

bool Util::NetAvailable() {
  return engine::Application::GetInternetReachability() != engine::NetworkReachability::NotReachable;
}

bool Util::IsWifi() {
  return engine::Application::GetInternetReachability() == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Util::GetNetState(std::int32_t& netType, std::int32_t& ping) {
  // Both managers must exist before this is called, since their pointers are used directly.
  netType = NetStateWatcher::GetInstance()->State();
  ping = QVNetwork::NetManager::GetInstance()->PingValue;
}

void Util::Vibrate() {
  if (engine::Vibration::HasVibrator()) engine::Vibration::Vibrate(300);
}

bool Util::AppIsExist(const std::string& packageName) {
  return AndroidNativeToolsBridge::Instance().AppIsExist(packageName);
}

void Util::CopyToClipboard(const std::string& text) { AndroidNativeToolsBridge::Instance().CopyTextToClipboard(text); }

std::string Util::ClipBoard() { return ClipboardUtil::GetText(); }
void Util::ClipBoard(const std::string& text) { ClipboardUtil::SetText(text); }

// ---- stored preferences ----

bool Util::GetLocalData_Bool(const std::string& key) {
  // A missing key counts as true, so the answer is false just when false was stored. The defaults
  // differ by type: "" for text and -1 for integers.
  return !LocalDatabaseManager::ExistKey(key) || LocalDatabaseManager::GetBoolDatabase(key);
}
void Util::SetLocalData_Bool(const std::string& key, bool value) {
  // The size check runs before the write, so nothing is stored if it throws.
  engine::PlayerPrefs::CheckSizes("Util.SetLocalData_Bool", key);
  LocalDatabaseManager::SetBoolDatabase(key, value);
}

std::string Util::GetLocalData_String(const std::string& key) {
  return LocalDatabaseManager::ExistKey(key) ? LocalDatabaseManager::GetStringDatabase(key) : std::string();
}
void Util::SetLocalData_String(const std::string& key, const std::string& value) {
  engine::PlayerPrefs::CheckSizes("Util.SetLocalData_String", key, value);
  LocalDatabaseManager::SetStringDatabase(key, value);
}

std::int32_t Util::GetLocalData_Int(const std::string& key) {
  return LocalDatabaseManager::ExistKey(key) ? LocalDatabaseManager::GetIntDatabase(key) : -1;
}
void Util::SetLocalData_Int(const std::string& key, std::int32_t value) {
  engine::PlayerPrefs::CheckSizes("Util.SetLocalData_Int", key);
  LocalDatabaseManager::SetIntDatabase(key, value);
}

// ---- stored sound settings ----

bool Util::MusicEnable() { return SoundSettings::MusicEnable(); }
// In these pairs the overload with an argument stores the setting and the one without reads it.
void Util::MusicEnable(bool on) { SoundSettings::MusicEnable(on); }
bool Util::SFXEnable() { return SoundSettings::SFXEnable(); }
void Util::SFXEnable(bool on) { SoundSettings::SFXEnable(on); }
float Util::MusicVolume() { return SoundSettings::MusicVolume(); }
void Util::MusicVolume(float volume) { SoundSettings::MusicVolume(volume); }
float Util::SFXVolume() { return SoundSettings::SFXVolume(); }
void Util::SFXVolume(float volume) { SoundSettings::SFXVolume(volume); }

std::optional<float> Util::ParseVolume(std::string_view text) { return SoundSettings::ParseVolume(text); }

// ---- sound playback ----

void Util::PlayBgMusic(const std::string& name) {
  WithAudio([&](AudioMgr& audio) { audio.PlayBgMusic(name); });
}
void Util::StopBgAudio() {
  WithAudio([](AudioMgr& audio) { audio.StopBgAudio(); });
}
void Util::PlayEffSound(const std::string& name) {
  WithAudio([&](AudioMgr& audio) { audio.PlayEffSound(name); });
}
void Util::StopEffSound(const std::string& name) {
  WithAudio([&](AudioMgr& audio) { audio.StopEffSound(name); });
}
void Util::StopAllEffSound() {
  WithAudio([](AudioMgr& audio) { audio.StopAllEffSound(); });
}
void Util::ChangeAudioVolume(float volume) {
  WithAudio([&](AudioMgr& audio) { audio.ChangeAudioVolume(volume); });
}

// ---- scene objects from the named pools ----

std::int32_t Util::GetObjByPoolName(const std::string& poolName) { return Pools().Spawn(poolName); }

void Util::ReleaseObjByPoolName(const std::string& poolName, std::int32_t index) { Pools().Despawn(poolName, index); }

std::int32_t Util::GetObjMJPai(const std::string& poolName, const std::string& parentName) {
  ObjectPoolManager& pools = Pools();
  // The parent is looked up before the spawn, so the new object cannot be taken for its own
  // parent.
  engine::GameObject* parent = FindSceneObject(parentName);
  const std::int32_t index = pools.Spawn(poolName);
  // If the parent is missing, the object is still spawned and its index returned; it just stays
  // where the pool put it. The caller holds the index and gives the object back through
  // ReleaseObjByPoolName.
  SetParent(parent, pools.GetSpawned(poolName, index));
  return index;
}

void Util::SetParent(const std::string& poolName, std::int32_t index) {
  engine::GameObject* child = Pooled(poolName, index);
  // One name serves twice here: as the pool that holds the child and as the scene object that
  // becomes its parent.
  SetParent(FindSceneObject(poolName), child);
}

void Util::SetParent(engine::GameObject* parent, engine::GameObject* child) {
  if (!engine::IsAlive(parent) || !engine::IsAlive(child)) return;
  engine::Transform* transform = child->GetTransform();
  transform->SetParent(parent->GetTransform(), false);
  // Local values are relative to the parent, so they are reset after attaching. The child ends up
  // at the parent's origin without rotation; its scale is not set here.
  transform->SetLocalPosition(engine::Vector3::Zero());
  transform->SetLocalRotation(engine::Quaternion::Identity());
}

void Util::SetObjActive(const std::string& poolName, std::int32_t index, bool active) {
  if (engine::GameObject* object = Pooled(poolName, index)) object->SetActive(active);
}

void Util::GetObjPostion(const std::string& poolName, std::int32_t index, float& x, float& y, float& z) {
  ReadPosition(poolName, index, false, x, y, z);
}

void Util::GetWorldObjPostion(const std::string& poolName, std::int32_t index, float& x, float& y, float& z) {
  ReadPosition(poolName, index, true, x, y, z);
}

void Util::SetObjPostion(const std::string& poolName, std::int32_t index, engine::Vector3 position) {
  PlaceAt(poolName, index, position, false);
}

void Util::SetObjPostion(const std::string& poolName, std::int32_t index, float x, float y, float z) {
  PlaceAt(poolName, index, {x, y, z}, false);
}

void Util::SetWorldObjPostion(const std::string& poolName, std::int32_t index, float x, float y, float z) {
  PlaceAt(poolName, index, {x, y, z}, true);
}

void Util::ClearChild(engine::Transform* transform) {
  if (!engine::IsAlive(transform)) return;
  // Walks from the last child to the first, so the indices still to come stay valid even if a
  // child leaves the list at once. With three children i runs 2, 1, 0, and the test before the
  // decrement stops the unsigned counter from wrapping.
  for (std::size_t i = transform->GetChildCount(); i-- > 0;) {
    if (engine::Transform* child = transform->GetChild(i)) engine::Destroy(child->GetGameObject());
  }
}

// ---- host-only helpers ----

engine::GameObject* Util::FindSceneObject(const std::string& name) { return engine::GameObject::Find(name); }

// The next PBDataPath call builds the path afresh from the mode then in force.
void Util::ResetForTests() { CachedPBDataPath().reset(); }

}  // namespace club
