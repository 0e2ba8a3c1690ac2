#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// A JSON walk that accepts every value and keeps the name of the last key read, for readers that
// look for one thing in a text (a number the parser could not hold, say) and name where it stood.
// The reader decides what a parse error means.
template <class Json>
class JsonKeyedSax : public Json::json_sax_t {
  using Sax = typename Json::json_sax_t;

 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(typename Sax::number_integer_t) override { return true; }
  bool number_unsigned(typename Sax::number_unsigned_t) override { return true; }
  bool number_float(typename Sax::number_float_t, const typename Sax::string_t&) override { return true; }
  bool string(typename Sax::string_t&) override { return true; }
  bool binary(typename Sax::binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(typename Sax::string_t& key) override {
    lastKey_ = key;
    return true;
  }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }

 protected:
  const std::string& LastKey() const { return lastKey_; }

 private:
  std::string lastKey_;
};

}  // namespace engine
