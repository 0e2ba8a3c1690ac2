#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace club {

// A stream operation that ran past the content or the buffer, or input that the stream's format
// cannot hold. The stream's fields are as they were before the failed step.
class StreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The typed operations shared by the byte and bit streams. Each one reads into its argument in
// read mode and writes its argument in write mode.
class MemStreamBase {
 public:
  using Bytes = std::vector<std::uint8_t>;

  virtual ~MemStreamBase() = default;

  bool IsReading() const { return isReading_; }

  virtual void SerialDouble(double& value) = 0;
  virtual void SerialBool(bool& value) = 0;
  // Count as SerialInt32, then the elements. Reading fills the caller's array, which must hold at
  // least the count read; a shorter one gets the elements that fit, then a StreamError.
  virtual void SerialUInt32Array(std::vector<std::uint32_t>& values);
  virtual void SerialFlag(bool& value) = 0;
  virtual void SerialInt32(std::int32_t& value) = 0;
  virtual void SerialUInt32(std::uint32_t& value) = 0;
  virtual void SerialFloat(float& value) = 0;
  virtual void SerialUInt64(std::uint64_t& value) = 0;
  // A protobuf message's bytes; reading replaces the content of `memory`.
  virtual void SerialPB(Bytes& memory) = 0;
  virtual void SerialInt16(std::int16_t& value) = 0;
  virtual void SerialUnicode(std::u16string& value);
  virtual void SerialString(std::string& value) = 0;
  virtual void SerialInt32Array(std::vector<std::int32_t>& values);
  virtual void SerialByte(std::uint8_t& value) = 0;
  // A raw run of count bytes at bytes[offset], no prefix.
  virtual void SerialBytes(std::span<std::uint8_t> bytes, int offset, int count) = 0;
  // Count as SerialUInt32, then SerialBytes.
  virtual void SerialByteArray(std::span<std::uint8_t> bytes, int offset, int& count);
  virtual void SerialBoolArray(std::vector<bool>& values);
  virtual void SerialStream(MemStreamBase& stream);
  virtual void SerialUInt16(std::uint16_t& value) = 0;

 protected:
  explicit MemStreamBase(bool isReading) : isReading_(isReading) {}
  MemStreamBase(const MemStreamBase&) = default;
  MemStreamBase& operator=(const MemStreamBase&) = default;
  MemStreamBase(MemStreamBase&&) noexcept = default;
  MemStreamBase& operator=(MemStreamBase&&) noexcept = default;

  // The array forms of the byte and bit streams: the count, then each element through `element`.
  template <typename Vector, typename Element>
  void SerialArray(Vector& values, Element element);

  bool isReading_;
};

template <typename Vector, typename Element>
void MemStreamBase::SerialArray(Vector& values, Element element) {
  std::int32_t count = static_cast<std::int32_t>(values.size());
  SerialInt32(count);
  for (std::int32_t i = 0; i < count; ++i) {
    if (static_cast<std::size_t>(i) >= values.size()) {
      throw StreamError("array of " + std::to_string(values.size()) + " elements is shorter than the count " +
                        std::to_string(count));
    }
    element(values, static_cast<std::size_t>(i));
  }
}

}  // namespace club
