#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace club {

// The app's script loader: in bundle mode modules come from the registered Lua code bundles, in
// file mode from the search paths. Making one installs it as the state's loader; the mode is
// copied from AppConfig::LuaBundleMode. Main thread only.
class LuaBundleLoader {
 public:
  LuaBundleLoader();
  ~LuaBundleLoader();
  LuaBundleLoader(const LuaBundleLoader&) = delete;
  LuaBundleLoader& operator=(const LuaBundleLoader&) = delete;

  // The installed loader, or null.
  static LuaBundleLoader* Current();

  bool IsBundleMode() const { return bundleMode_; }
  void SetBundleMode(bool on) { bundleMode_ = on; }

  // A folder ending in "/" whose files are found by relative name; a path that is not absolute is
  // refused with "{path} is not a full path".
  void AddSearchPath(const std::string& path);
  const std::vector<std::string>& GetSearchPaths() const { return searchPaths_; }

  // The bytes of the named script ("Main.lua", "Logic/Game"; ".lua" added when missing), or none.
  std::optional<std::string> ReadFile(std::string_view fileName) const;
  // Why ReadFile found nothing: one "\n\tno file '...'" line per place looked at.
  std::string FindFileError(std::string_view fileName) const;

  // The key a code bundle of that list line is registered under: the variant folder followed by
  // "/" and ".bundle" removed, lower-cased ("lua64/Lua_Common" -> "lua_common").
  static std::string BundleKey(std::string_view filePath, std::string_view variant);

  // The lines of a bundle list (LF, CR or CRLF ends; empty lines dropped).
  static std::vector<std::string> SplitList(std::string_view text);
  // A list line names a bundle inside the bundle folder: not absolute, no ".." segment, no "\".
  static bool IsSafeListLine(std::string_view line);

 private:
  static std::string WithExtension(std::string_view fileName);

  bool bundleMode_ = true;
  std::vector<std::string> searchPaths_;
};

}  // namespace club
