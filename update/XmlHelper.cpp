#include "update/XmlHelper.h"

#include <charconv>
#include <stdexcept>

#include <pugixml.hpp>

namespace Tessor::Common {
namespace {

pugi::xml_document Read(std::string_view text) {
  pugi::xml_document document;
  const std::string body = XmlHelper::BytesToText(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  const pugi::xml_parse_result result =
      document.load_buffer(body.data(), body.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    throw std::runtime_error(std::string("There is an error in XML document (") + result.description() +
                             " at offset " + std::to_string(result.offset) + ")");
  }
  return document;
}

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

template <class T>
T Number(std::string_view text, const char* what) {
  const std::string_view digits = TrimBlank(text);
  T value{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    throw std::runtime_error(std::string("There is an error in XML document: '") + what +
                             "' is not a number");
  return value;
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

std::string XmlHelper::BytesToText(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

UpdateControl XmlHelper::UpdateControlFromXmlText(std::string_view text) {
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

ReadMeFile XmlHelper::ReadMeFromXmlText(std::string_view text) {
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

std::string XmlHelper::ToXmlText(const ReadMeFile& readme) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = document.append_child("ReadMeFile");
  root.append_child("packageTime").text().set(readme.packageTime.c_str());
  root.append_child("packageSize").text().set(readme.packageSize);
  root.append_child("packageCrc").text().set(readme.packageCrc);
  root.append_child("version").text().set(readme.version);
  struct Writer : pugi::xml_writer {
    std::string out = "\xEF\xBB\xBF";
    void write(const void* data, std::size_t size) override {
      out.append(static_cast<const char*>(data), size);
    }
  } writer;
  document.save(writer, "  ", pugi::format_default | pugi::format_no_declaration * 0, pugi::encoding_utf8);
  return writer.out;
}

}  // namespace Tessor::Common
