#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <google/protobuf/message.h>

#include "platform/engine/math/Vector.h"

namespace club {

class PBPosition;

// Whole files of the generated records: their XML form (UTF-8 with a byte-order mark, no namespace
// declarations) and their protobuf encoding. Files are replaced atomically, so a killed run leaves
// the old file or the new one. Every failure (no such file, no write access, content that does not
// read) throws std::runtime_error naming the file.
class SerializeUtil {
 public:
  static void SaveXml(const std::filesystem::path& path, const google::protobuf::Message& object);
  static void SaveXml(const google::protobuf::Message& object, const std::filesystem::path& path) {
    SaveXml(path, object);
  }
  static void SaveProto(const google::protobuf::Message& object, const std::filesystem::path& path);

  // Nothing when the file holds a record of another type; throws for a file that does not read.
  template <class T>
  static std::optional<T> LoadXml(const std::filesystem::path& path) {
    T record;
    if (!ReadXml(path, record)) return std::nullopt;
    return record;
  }
  template <class T>
  static T LoadProto(const std::filesystem::path& path) {
    T record;
    ReadProto(path, record);
    return record;
  }

  static engine::Vector3 ToVector(const PBPosition& position);

 private:
  // False when the document's root is another record type.
  static bool ReadXml(const std::filesystem::path& path, google::protobuf::Message& record);
  static void ReadProto(const std::filesystem::path& path, google::protobuf::Message& record);
};

}  // namespace club
