#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/ScriptLoader.h"

namespace club {

// The app's script loader: in bundle mode modules come from the registered Lua code bundles, in
// file mode from the search paths. Making one installs it as the bridge's loader; the mode is
// copied from AppConfig::LuaBundleMode. Main thread only.
class LuaBundleLoader : public bridge::ScriptLoader {
 public:
  LuaBundleLoader();

  // Registers the bundle of a list line under its key (see BundleKey).
  void AddBundle(std::shared_ptr<const bridge::ScriptBundle> bundle, std::string_view filePath,
                 std::string_view variant);

  // The key a code bundle of that list line is registered under: the variant folder followed by
  // "/" and ".bundle" removed, lower-cased ("lua64/Lua_Common" -> "lua_common").
  static std::string BundleKey(std::string_view filePath, std::string_view variant);

  // The lines of a bundle list (LF, CR or CRLF ends; empty lines dropped).
  static std::vector<std::string> SplitList(std::string_view text);
  // A list line names a bundle inside the bundle folder: not absolute, no ".." segment, no "\".
  static bool IsSafeListLine(std::string_view line);
};

}  // namespace club
