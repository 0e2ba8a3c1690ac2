#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Form data for a POST. Fields only: "application/x-www-form-urlencoded"; with any binary part:
// "multipart/form-data" with a boundary that no part contains.
class WebForm {
 public:
  void AddField(std::string name, std::string value);
  void AddBinaryData(std::string name, std::vector<std::uint8_t> data, std::string fileName = {},
                     std::string mimeType = {});
  bool IsEmpty() const { return parts_.empty(); }

  std::vector<std::uint8_t> Encode() const;
  // Matches the last Encode (the boundary is fixed per form).
  std::string GetContentType() const;

 private:
  struct Part {
    std::string name;
    std::vector<std::uint8_t> data;
    std::string fileName;
    std::string mimeType;
    bool binary = false;
  };
  bool HasBinary() const;
  std::string Boundary() const;

  std::vector<Part> parts_;
};

}  // namespace engine
