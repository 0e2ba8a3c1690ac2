#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app/SingletonBase.h"

namespace club {

// A plain record of one text-to-text map (absent until someone fills it).
struct SpyConfigData {
  std::optional<std::map<std::string, std::string>> items;
};

// The developer's switchboard: key-value texts read from "spy_config.xml" in the writable root
// (<item key="..." value="..."/> elements; the first entry of a key wins), asked whether a key is
// on ("1") or for its value. Nothing is known before Load. Main thread only.
class SpyConfig : public SingletonBase<SpyConfig> {
 public:
  static inline const std::string kFileName = "spy_config.xml";
  static inline const std::string kOn = "1";

  void Load();
  bool IsOn(const std::string& key) const;
  // "" for a missing key.
  std::string Get(const std::string& key) const;
  // The entries through the debug log, framed by a start and an end line.
  void Dump() const;
  // The lines Dump writes (none before Load).
  std::vector<std::string> DumpLines() const;
  bool IsLoaded() const noexcept { return loaded_; }

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  const Entry* Find(const std::string& key) const;

  bool loaded_ = false;
  // In the order they were added.
  std::vector<Entry> entries_;
};

}  // namespace club
