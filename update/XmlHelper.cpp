/*
 * Converts the two update documents between XML text and structs, with pugixml doing the parsing
 * and printing. Reading goes from ReadFile through FromXmlText to Read, which strips the
 * byte-order mark and parses; then Root checks the top element and Number converts numeric fields.
 * Parse and conversion errors leave FromXmlText as exceptions, whereas the file functions log them
 * and return nullopt or false. Writing builds a document, prints it through Save and hands the
 * text to WriteFile, with an empty string as the sign of failure.
 */
#include "update/XmlHelper.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "core/log/DebugLog.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/RegularFile.h"
#include "platform/engine/Utf8.h"

namespace Tessor::Common {
namespace {

// A document that does not read, with where (line and column from 1, 0 when unknown).
class XmlReadError : public std::runtime_error {
 public:
  XmlReadError(const std::string& what, int line, int column)
      : std::runtime_error(what), line_(line), column_(column) {}
  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  int line_;
  int column_;
};

pugi::xml_document Read(std::string_view text) {
  pugi::xml_document document;
  // Parsing works on the copy without the mark, so the offset pugixml reports, and the line and
  // column made from it, count from the first byte after the mark.
  const std::string body = XmlHelper::BytesToText(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  const pugi::xml_parse_result result =
      document.load_buffer(body.data(), body.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < body.size(); ++i) {
      if (body[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw XmlReadError(std::string("There is an error in XML document (") + result.description() +
                           " at offset " + std::to_string(result.offset) + ")",
                       line, column);
  }
  return document;
}

// Text of a document with the byte-order mark in front.
std::string Save(const pugi::xml_document& document) {
  // pugixml adds no mark of its own under format_default, so the three bytes placed here are the
  // only one in the output.
  struct Writer : pugi::xml_writer {
    std::string out = "\xEF\xBB\xBF";
    void write(const void* data, std::size_t size) override {
      out.append(static_cast<const char*>(data), size);
    }
  } writer;
  document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  return writer.out;
}

// Must be called before the root element is appended, since children are printed in the order they
// were added and a declaration is valid only at the start.
pugi::xml_node Declare(pugi::xml_document& document) {
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  return declaration;
}

// The element is written even for an empty list, so reading it back gives a present but empty list
// rather than an absent one.
void WriteSteps(pugi::xml_node parent, const char* name, const UpdateControl::ResVersionList& list) {
  pugi::xml_node node = parent.append_child(name);
  for (const UpdateControl::ResInfo& step : list.res_info) {
    pugi::xml_node entry = node.append_child("res_info");
    entry.append_attribute("from_version") = step.from_version.c_str();
    entry.append_attribute("to_version") = step.to_version.c_str();
  }
}

template <class T>
std::optional<T> ReadFile(const std::filesystem::path& path) {
  try {
    if (std::string why; !engine::RegularFile::Check(path, &why)) {
      throw std::runtime_error("cannot open " + path.string() + ": it " + why);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return XmlHelper::FromXmlText<T>(text);
  } catch (const XmlReadError& error) {
    // XmlReadError has to be caught ahead of its base std::exception, or the position would be
    // lost; it makes two log entries, the place and then the message.
    club::DebugLog::LogException(
        fmt::format("Xml Parse Error At '{0}:{1},{2}'", path.string(), error.Line(), error.Column()));
    club::DebugLog::LogException(error.what());
  } catch (const std::exception& error) {
    club::DebugLog::LogException(error.what());
  }
  return std::nullopt;
}

// An empty text can only mean failure here, because Save puts the byte-order mark in front of
// everything it prints.
bool WriteFile(const std::string& text, const std::filesystem::path& path) {
  if (text.empty()) return false;  // ToXmlText has logged why
  try {
    engine::AtomicFileWriter::Write(path, std::string_view(text));
    return true;
  } catch (const std::exception& error) {
    club::DebugLog::LogException(error.what());
    return false;
  }
}

// The returned node is a handle into the document's memory, so callers keep the document alive as
// long as they use it. A missing root has an empty name and is refused like a wrong one.
pugi::xml_node Root(const pugi::xml_document& document, const char* name) {
  pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != name)
    throw std::runtime_error(std::string("<") + name + "> was not expected");
  return root;
}

std::string_view TrimBlank(std::string_view text) {
  while (!text.empty() &&
         (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// Accepts the text only when std::from_chars consumes all of it after trimming, which is needed
// because from_chars skips no blanks. For uint32, " 42 " gives 42, "12a" and an empty text are not
// numbers, and "-1" or "5000000000" is reported as outside 0 to 4294967295.
template <class T>
T Number(std::string_view text, const char* what) {
  const std::string_view digits = TrimBlank(text);
  T value{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size()) return value;
  // A whole number that does not fit: named with the range it must lie in.
  const std::size_t first = !digits.empty() && digits.front() == '-' ? 1 : 0;
  // A leading minus is skipped so that a negative value for an unsigned type counts as out of
  // range; a lone minus has no digits after it and falls through to the last error.
  if (digits.size() > first && digits.find_first_not_of("0123456789", first) == std::string_view::npos) {
    throw std::runtime_error(std::string("There is an error in XML document: '") + what + "' is " +
                             engine::Excerpt(digits) + ", outside " +
                             std::to_string(std::numeric_limits<T>::min()) + " to " +
                             std::to_string(std::numeric_limits<T>::max()));
  }
  throw std::runtime_error(std::string("There is an error in XML document: '") + what + "' is not a number");
}

UpdateControl::ResVersionList ReadSteps(pugi::xml_node node) {
  UpdateControl::ResVersionList list;
  for (pugi::xml_node step : node.children("res_info")) {
    list.res_info.push_back(
        {step.attribute("from_version").as_string(), step.attribute("to_version").as_string()});
  }
  return list;
}

}  // namespace

// Drops a mark only when more bytes follow it: EF BB BF 41 gives the text "A". The encoding is
// neither validated nor converted.
std::string XmlHelper::BytesToText(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Optional parts are set only when their element is present, so absent and empty stay distinct.
// Everything but version stays text, and a missing attribute reads as an empty string. A missing
// version keeps the struct's default, while one present but blank makes Number throw.
template <>
UpdateControl XmlHelper::FromXmlText<UpdateControl>(std::string_view text) {
  const pugi::xml_document document = Read(text);
  const pugi::xml_node root = Root(document, "update_control");
  UpdateControl control;
  if (pugi::xml_attribute version = root.attribute("version"))
    control.version = Number<std::int32_t>(version.value(), "version");
  if (pugi::xml_node versions = root.child("version_control")) {
    UpdateControl::VersionControl rules;
    if (pugi::xml_node available = versions.child("available")) {
      UpdateControl::AvailableVersions list;
      list.client_top = available.attribute("client_top").as_string();
      list.check_version = available.attribute("check_version").as_string();
      for (pugi::xml_node entry : available.children("version_info")) {
        list.version_info.push_back(
            {entry.attribute("client_version").as_string(), entry.attribute("is_force").as_string(),
             entry.attribute("data_version").as_string(), entry.attribute("data_addr").as_string()});
      }
      rules.m_Available = std::move(list);
    }
    if (pugi::xml_node steps = versions.child("resource_version")) rules.resource_version = ReadSteps(steps);
    if (pugi::xml_node steps = versions.child("cdn_version")) rules.cdn_version = ReadSteps(steps);
    control.m_VersionControl = std::move(rules);
  }
  if (pugi::xml_node download = root.child("client_download")) {
    UpdateControl::ClientDownload addresses;
    for (pugi::xml_node platform : download.children("platform")) {
      addresses.platform.push_back(
          {platform.attribute("key").as_string(), platform.attribute("addr").as_string()});
    }
    control.client_download = std::move(addresses);
  }
  return control;
}

// Absent number elements keep the struct's defaults, so callers that need a real size must check
// it themselves; an element that is there but empty throws, as its text goes through Number.
// packageTime is kept as plain text.
template <>
ReadMeFile XmlHelper::FromXmlText<ReadMeFile>(std::string_view text) {
  const pugi::xml_document document = Read(text);
  const pugi::xml_node root = Root(document, "ReadMeFile");
  ReadMeFile readme;
  readme.packageTime = root.child("packageTime").text().as_string();
  if (pugi::xml_node node = root.child("packageSize"))
    readme.packageSize = Number<std::uint32_t>(node.text().as_string(), "packageSize");
  if (pugi::xml_node node = root.child("packageCrc"))
    readme.packageCrc = Number<std::uint32_t>(node.text().as_string(), "packageCrc");
  if (pugi::xml_node node = root.child("version"))
    readme.version = Number<std::uint32_t>(node.text().as_string(), "version");
  return readme;
}

// Element names and their nesting have to match FromXmlText of ReadMeFile, which looks them up by
// name. Exceptions end here as a logged error and an empty string.
std::string XmlHelper::ToXmlText(const ReadMeFile& readme) {
  try {
    pugi::xml_document document;
    Declare(document);
    pugi::xml_node root = document.append_child("ReadMeFile");
    root.append_child("packageTime").text().set(readme.packageTime.c_str());
    root.append_child("packageSize").text().set(readme.packageSize);
    root.append_child("packageCrc").text().set(readme.packageCrc);
    root.append_child("version").text().set(readme.version);
    return Save(document);
  } catch (const std::exception& error) {
    club::DebugLog::LogException(error.what());
    return {};
  }
}

// Mirrors FromXmlText: an unset optional writes no element, so a round trip leaves it unset. A new
// field needs a line here and one in the reader, or it is lost when saved.
std::string XmlHelper::ToXmlText(const UpdateControl& control) {
  try {
    pugi::xml_document document;
    Declare(document);
    pugi::xml_node root = document.append_child("update_control");
    root.append_attribute("version") = control.version;
    if (control.m_VersionControl) {
      const UpdateControl::VersionControl& rules = *control.m_VersionControl;
      pugi::xml_node versions = root.append_child("version_control");
      if (rules.m_Available) {
        pugi::xml_node available = versions.append_child("available");
        available.append_attribute("client_top") = rules.m_Available->client_top.c_str();
        available.append_attribute("check_version") = rules.m_Available->check_version.c_str();
        for (const UpdateControl::ClientVersionEntry& entry : rules.m_Available->version_info) {
          pugi::xml_node info = available.append_child("version_info");
          info.append_attribute("client_version") = entry.client_version.c_str();
          info.append_attribute("is_force") = entry.is_force.c_str();
          info.append_attribute("data_version") = entry.data_version.c_str();
          info.append_attribute("data_addr") = entry.data_addr.c_str();
        }
      }
      if (rules.resource_version) WriteSteps(versions, "resource_version", *rules.resource_version);
      if (rules.cdn_version) WriteSteps(versions, "cdn_version", *rules.cdn_version);
    }
    if (control.client_download) {
      pugi::xml_node download = root.append_child("client_download");
      for (const UpdateControl::PlatformAddr& platform : control.client_download->platform) {
        pugi::xml_node entry = download.append_child("platform");
        entry.append_attribute("key") = platform.key.c_str();
        entry.append_attribute("addr") = platform.addr.c_str();
      }
    }
    return Save(document);
  } catch (const std::exception& error) {
    club::DebugLog::LogException(error.what());
    return {};
  }
}

bool XmlHelper::ToXmlFile(const ReadMeFile& readme, const std::filesystem::path& path) {
  return WriteFile(ToXmlText(readme), path);
}

bool XmlHelper::ToXmlFile(const UpdateControl& control, const std::filesystem::path& path) {
  return WriteFile(ToXmlText(control), path);
}

template <>
std::optional<UpdateControl> XmlHelper::FromXmlFile<UpdateControl>(const std::filesystem::path& path) {
  return ReadFile<UpdateControl>(path);
}

template <>
std::optional<ReadMeFile> XmlHelper::FromXmlFile<ReadMeFile>(const std::filesystem::path& path) {
  return ReadFile<ReadMeFile>(path);
}

}  // namespace Tessor::Common
