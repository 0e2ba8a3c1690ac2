#include "bindings/framework/SpyConfig.h"

#include <filesystem>
#include <stdexcept>

#include <pugixml.hpp>

#include "assets/loaders/ResourcePaths.h"
#include "core/log/DebugLog.h"

namespace club {

namespace {

// The entry elements in document order; an entry without a key ends the reading. The walk keeps
// its place in the tree instead of recursing, so a deeply nested file cannot run out of stack.
void ReadEntries(const pugi::xml_node& root, std::vector<std::pair<std::string, std::string>>& read) {
  pugi::xml_node node = root.first_child();
  while (node) {
    if (node.type() == pugi::node_element && std::string_view(node.name()) == "item" &&
        node.first_attribute()) {
      const pugi::xml_attribute key = node.attribute("key");
      if (!key) throw std::runtime_error("an item without a key attribute");
      read.emplace_back(key.value(), node.attribute("value").value());
    }
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != root && !node.next_sibling()) node = node.parent();
    node = node && node != root ? node.next_sibling() : pugi::xml_node();
  }
}

}  // namespace

void SpyConfig::Load() {
  const std::filesystem::path path = std::filesystem::path(ResourcePaths::PersistentRoot()) / kFileName;
  entries_.clear();
  loaded_ = true;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    DebugLog::Log("spy config not found: " + path.string());
    return;
  }
  pugi::xml_document document;
  // Standard entities only; a document type's own entities are never expanded.
  const pugi::xml_parse_result parsed = document.load_file(path.c_str(), pugi::parse_default);
  std::vector<std::pair<std::string, std::string>> read;
  std::string failure;
  try {
    ReadEntries(document, read);
  } catch (const std::exception& problem) {
    failure = problem.what();
  }
  // What was read before a fault stays, as far as it reached.
  for (auto& [key, value] : read) {
    if (Find(key) == nullptr) entries_.push_back(Entry{std::move(key), std::move(value)});
  }
  if (failure.empty() && !parsed) failure = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
  if (!failure.empty()) {
    DebugLog::LogWarning("spy config read failed: " + failure);
    return;
  }
  Dump();
}

const SpyConfig::Entry* SpyConfig::Find(const std::string& key) const {
  for (const Entry& entry : entries_) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

bool SpyConfig::IsOn(const std::string& key) const {
  const Entry* entry = Find(key);
  return entry != nullptr && entry->value == kOn;
}

std::string SpyConfig::Get(const std::string& key) const {
  const Entry* entry = Find(key);
  return entry == nullptr ? std::string() : entry->value;
}

std::vector<std::string> SpyConfig::DumpLines() const {
  if (!loaded_) return {};
  std::vector<std::string> lines;
  lines.reserve(entries_.size() + 2);
  lines.emplace_back("--------------spy config list start----------------------");
  for (const Entry& entry : entries_) lines.push_back("key:" + entry.key + ",value:" + entry.value);
  lines.emplace_back("--------------spy config list end------------------------");
  return lines;
}

void SpyConfig::Dump() const {
  for (const std::string& line : DumpLines()) DebugLog::Log(line);
}

}  // namespace club
