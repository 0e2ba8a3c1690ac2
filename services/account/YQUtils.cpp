#include "services/account/YQUtils.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "net/http/YQJsonUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "core/native/UnityPluginTools.h"
#include "services/account/YQRecord.h"

namespace club {

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::int64_t> InRange(std::int64_t value, std::int64_t min, std::int64_t max) {
  if (value < min || value > max) return std::nullopt;
  return value;
}

// The dictionary form as JSON values.
class JsonSink final : public YQKeyValueSink {
 public:
  explicit JsonSink(YQKVObject::Dictionary& values) : values_(values) {}
  void Text(const std::string& key, const std::string& value) override { values_[key] = value; }
  void Int32(const std::string& key, std::int32_t value) override { values_[key] = value; }
  void Int64(const std::string& key, std::int64_t value) override { values_[key] = value; }
  void Bool(const std::string& key, bool value) override { values_[key] = value; }
  void Double(const std::string& key, double value) override { values_[key] = value; }
  void Record(const std::string& key, const YQKVObject& value) override { values_[key] = value.KeyValues(); }
  void Json(const std::string& key, const nlohmann::ordered_json& value) override { values_[key] = value; }

 private:
  YQKVObject::Dictionary& values_;
};

}  // namespace

YQKVObject::Dictionary YQKVObject::KeyValues() const {
  Dictionary values = Dictionary::object();
  JsonSink sink(values);
  WriteKeyValues(sink);
  return values;
}

std::string YQKVObject::ToJSON() const { return YQJsonUtil::ToJson(KeyValues()).value_or(""); }

std::string yq_detail::KeyOf(std::string_view name) {
  std::string key(name);
  if (!key.empty()) key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
  return key;
}

std::string YQKVMapper::PropertyName(std::string_view key) {
  std::string name(key);
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

std::string YQUtils::NumberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::string text = fmt::format("{}", value);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

std::optional<std::string> YQUtils::TextOf(const Value& value) {
  switch (value.type()) {
    case Value::value_t::string: return value.get<std::string>();
    case Value::value_t::boolean: return value.get<bool>() ? "True" : "False";
    case Value::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    case Value::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    case Value::value_t::number_float: return NumberText(value.get<double>());
    default: return std::nullopt;
  }
}

std::optional<std::int64_t> YQUtils::IntegerOf(const Value& value, std::int64_t min, std::int64_t max) {
  switch (value.type()) {
    case Value::value_t::boolean: return InRange(value.get<bool>() ? 1 : 0, min, max);
    case Value::value_t::number_integer: return InRange(value.get<std::int64_t>(), min, max);
    case Value::value_t::number_unsigned: {
      const std::uint64_t number = value.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return InRange(static_cast<std::int64_t>(number), min, max);
    }
    case Value::value_t::number_float: {
      const double rounded = std::nearbyint(value.get<double>());  // half to even
      if (!std::isfinite(rounded) || rounded < static_cast<double>(min) || rounded > static_cast<double>(max))
        return std::nullopt;
      // max as a double may round up past max (2^63): keep the comparison exact at the top.
      if (rounded >= 9223372036854775807.0) return std::nullopt;
      return InRange(static_cast<std::int64_t>(rounded), min, max);
    }
    case Value::value_t::string: {
      std::string_view text = Trimmed(value.get_ref<const std::string&>());
      if (!text.empty() && text.front() == '+') text.remove_prefix(1);
      std::int64_t number = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
      return InRange(number, min, max);
    }
    default: return std::nullopt;
  }
}

std::optional<double> YQUtils::NumberOf(const Value& value) {
  switch (value.type()) {
    case Value::value_t::boolean: return value.get<bool>() ? 1.0 : 0.0;
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float: return value.get<double>();
    case Value::value_t::string: {
      std::string_view text = Trimmed(value.get_ref<const std::string&>());
      if (!text.empty() && text.front() == '+') text.remove_prefix(1);
      double number = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
      return number;
    }
    default: return std::nullopt;
  }
}

std::optional<bool> YQUtils::BoolOf(const Value& value) {
  switch (value.type()) {
    case Value::value_t::boolean: return value.get<bool>();
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float: return value.get<double>() != 0.0;
    case Value::value_t::string: {
      std::string text(Trimmed(value.get_ref<const std::string&>()));
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (text == "true") return true;
      if (text == "false") return false;
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

// ---- gzip ----

namespace {

// zlib's window bits with 16 added: a gzip header and trailer around the deflate data.
constexpr int kGzipWindowBits = 15 + 16;
// The read size of decompression.
constexpr std::size_t kReadSize = 4096;
// zlib counts input in 32 bits: larger inputs go in slices.
constexpr std::size_t kSliceSize = std::size_t{1} << 30;

class ZStream {
 public:
  ZStream(const ZStream&) = delete;
  ZStream& operator=(const ZStream&) = delete;
  static std::unique_ptr<ZStream> ForDeflate() {
    auto z = std::unique_ptr<ZStream>(new ZStream(true));
    if (deflateInit2(&z->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      return nullptr;
    z->started = true;
    return z;
  }
  static std::unique_ptr<ZStream> ForInflate() {
    auto z = std::unique_ptr<ZStream>(new ZStream(false));
    if (inflateInit2(&z->stream, kGzipWindowBits) != Z_OK) return nullptr;
    z->started = true;
    return z;
  }
  ~ZStream() {
    if (!started) return;
    if (deflating) {
      deflateEnd(&stream);
    } else {
      inflateEnd(&stream);
    }
  }

  // Hands zlib the next slice of the input when it has used up the last one.
  void Feed(std::span<const std::uint8_t> input) {
    if (stream.avail_in != 0 || fed == input.size()) return;
    const std::size_t slice = std::min(input.size() - fed, kSliceSize);
    stream.next_in = const_cast<Bytef*>(input.data() + fed);
    stream.avail_in = static_cast<uInt>(slice);
    fed += slice;
  }
  bool AllFed(std::span<const std::uint8_t> input) const { return fed == input.size() && stream.avail_in == 0; }

  z_stream stream{};
  std::size_t fed = 0;

 private:
  explicit ZStream(bool deflate) : deflating(deflate) {}
  bool deflating;
  bool started = false;
};

}  // namespace

YQUtils::Bytes YQUtils::GZipCompress(std::span<const std::uint8_t> input) {
  const std::unique_ptr<ZStream> z = ZStream::ForDeflate();
  if (!z) throw std::runtime_error("gzip: the compressor could not start");
  Bytes output;
  std::array<Bytef, kReadSize> buffer{};
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    z->Feed(input);
    z->stream.next_out = buffer.data();
    z->stream.avail_out = static_cast<uInt>(buffer.size());
    status = deflate(&z->stream, z->AllFed(input) ? Z_FINISH : Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      throw std::runtime_error(std::string("gzip: compression failed: ") +
                               (z->stream.msg != nullptr ? z->stream.msg : "zlib error " + std::to_string(status)));
    }
    output.insert(output.end(), buffer.data(), buffer.data() + (buffer.size() - z->stream.avail_out));
  }
  return output;
}

std::optional<YQUtils::Bytes> YQUtils::GZipDecompress(std::span<const std::uint8_t> input) noexcept {
  try {
    // An empty stream reads 0 bytes at once: nothing.
    if (input.empty()) return Bytes{};
    const std::unique_ptr<ZStream> z = ZStream::ForInflate();
    if (!z) return std::nullopt;
    Bytes output;
    std::array<Bytef, kReadSize> buffer{};
    while (true) {
      z->Feed(input);
      z->stream.next_out = buffer.data();
      z->stream.avail_out = static_cast<uInt>(buffer.size());
      const int status = inflate(&z->stream, Z_NO_FLUSH);
      const std::size_t produced = buffer.size() - z->stream.avail_out;
      if (output.size() + produced > kMaxDecompressedBytes) return std::nullopt;
      output.insert(output.end(), buffer.data(), buffer.data() + produced);
      if (status == Z_STREAM_END) {
        if (z->AllFed(input)) return output;
        // Another member follows (bytes that are not one fail as data errors).
        if (inflateReset(&z->stream) != Z_OK) return std::nullopt;
        continue;
      }
      if (status == Z_OK) continue;
      // No progress with all the input read: the data ends inside a member. Anything else is corrupt.
      return std::nullopt;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// ---- clock ----

std::int64_t YQUtils::NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(engine::Time::Now().time_since_epoch()).count();
}

// ---- static operations ----

namespace {

using OperationList = std::vector<std::pair<std::string, YQUtils::StaticOperation>>;

std::map<std::string, OperationList>& StaticOperations() {
  static std::map<std::string, OperationList> operations;
  return operations;
}

}  // namespace

void YQUtils::RegisterStatic(std::string typeName, std::string operationName, StaticOperation operation) {
  if (!operation) return;
  StaticOperations()[std::move(typeName)].emplace_back(std::move(operationName), std::move(operation));
}

void YQUtils::InvokeStatic(const std::string& typeName, const std::string& operationName,
                           const std::vector<std::any>& arguments) {
  const auto type = StaticOperations().find(typeName);
  if (type == StaticOperations().end()) return;
  for (const auto& [name, operation] : type->second) {
    if (name != operationName) continue;
    // A copy: the operation may register others while it runs.
    const StaticOperation call = operation;
    call(arguments);
    return;
  }
}

void YQUtils::ClearStaticOperations() { StaticOperations().clear(); }

// ---- device facts ----

std::shared_ptr<bridge::ObjectDictionary> YQUtils::DeviceInfo() {
  using engine::SystemInfo;
  const std::array<bridge::Variant, kDeviceInfoKeys.size()> values{
      SystemInfo::GetGraphicsDeviceID(),
      SystemInfo::GetGraphicsDeviceName(),
      SystemInfo::GetGraphicsDeviceType(),
      SystemInfo::GetGraphicsDeviceVendor(),
      SystemInfo::GetGraphicsDeviceVendorID(),
      SystemInfo::GetGraphicsDeviceVersion(),
      SystemInfo::GetGraphicsMemorySize(),
      SystemInfo::GetGraphicsMultiThreaded(),
      SystemInfo::GetGraphicsShaderLevel(),
      SystemInfo::GetMaxTextureSize(),
      SystemInfo::GetNpotSupport(),
      SystemInfo::GetProcessorCount(),
      SystemInfo::GetProcessorFrequency(),
      SystemInfo::GetProcessorType(),
      SystemInfo::GetSupportsImageEffects(),
      SystemInfo::GetSupportsInstancing(),
      SystemInfo::GetSupportsRawShadowDepthSampling(),
      SystemInfo::GetSupportsRenderTextures(),
      SystemInfo::GetSupportsShadows(),
      SystemInfo::GetSystemMemorySize(),
      com::Tarvos::plugin::tools::UnityPluginTools::FreeDiskSize(),
      SystemInfo::GetBatteryLevel(),
      SystemInfo::GetBatteryStatus(),
      SystemInfo::GetDeviceModel(),
      fmt::format("{}x{}", engine::Screen::GetWidth(), engine::Screen::GetHeight()),
  };
  auto facts = std::make_shared<bridge::ObjectDictionary>();
  for (std::size_t i = 0; i < values.size(); ++i) facts->Add(kDeviceInfoKeys[i], values[i]);
  auto info = std::make_shared<bridge::ObjectDictionary>();
  info->Add(kDeviceInfoKey, std::move(facts));
  return info;
}

}  // namespace club
