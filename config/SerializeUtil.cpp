/*
 * Saves and loads single records as whole XML or protobuf files. A save encodes the record in
 * memory before the atomic write starts, and a load takes in the complete file before decoding it.
 * Failures found on either path become one error type whose message begins with the file's path.
 */
#include "config/SerializeUtil.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <pugixml.hpp>

#include "config/records/RecordCodec.h"
#include "config/records/RecordRegistry.h"
#include "config/records/RecordXml.h"
#include "config/records/Records.pb.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/RegularFile.h"

namespace club {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::runtime_error FileError(const std::filesystem::path& path, const std::string& why) {
  return std::runtime_error(path.string() + ": " + why);
}

std::string ReadWhole(const std::filesystem::path& path) {
  // The text in `why` completes the sentence "it ...", so the message tells what is wrong with the
  // path.
  if (std::string why; !engine::RegularFile::Check(path, &why))
    throw FileError(path, "cannot open the file: it " + why);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(path, "cannot open the file");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw FileError(path, "cannot read the file");
  return bytes;
}

void WriteWhole(const std::filesystem::path& path, std::string_view bytes) {
  try {
    engine::AtomicFileWriter::Write(path, bytes);
  } catch (const std::exception& failure) {
    throw FileError(path, failure.what());
  }
}

}  // namespace

void SerializeUtil::SaveXml(const std::filesystem::path& path, const google::protobuf::Message& object) {
  std::string error;
  const std::optional<std::string> xml = RecordXml::ToXml(object, &error);
  // Thrown before WriteWhole is reached, so a record that cannot be converted leaves an existing
  // file untouched.
  if (!xml) throw FileError(path, error);
  WriteWhole(path, std::string(kByteOrderMark) + *xml);
}

void SerializeUtil::SaveProto(const google::protobuf::Message& object, const std::filesystem::path& path) {
  WriteWhole(path, RecordCodec::Encode(object));
}

bool SerializeUtil::ReadXml(const std::filesystem::path& path, google::protobuf::Message& record) {
  const std::string bytes = ReadWhole(path);
  pugi::xml_document document;
  // This parse serves only to learn the root's name; FromXml below gets the raw bytes again.
  if (const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size()); !parsed) {
    throw FileError(path, std::string("XML not well-formed: ") + parsed.description());
  }
  const std::string_view root = document.document_element().name();
  // Only a root that names a different registered type gives false. An unregistered root goes on
  // to FromXml, and a refusal there becomes an error instead of a quiet "other type".
  if (root != record.GetDescriptor()->name() && RecordRegistry::Instance().Find(root) != nullptr) return false;
  std::string error;
  if (!RecordXml::FromXml(bytes, record, &error)) throw FileError(path, error);
  return true;
}

void SerializeUtil::ReadProto(const std::filesystem::path& path, google::protobuf::Message& record) {
  std::string error;
  if (!RecordCodec::Decode(ReadWhole(path), record, &error)) throw FileError(path, error);
}

engine::Vector3 SerializeUtil::ToVector(const PBPosition& position) {
  return {position.x(), position.y(), position.z()};
}

}  // namespace club
