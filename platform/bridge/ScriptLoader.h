#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bridge {

// A collection of script files by entry name (a Lua code bundle); the asset layer supplies its own.
class ScriptBundle {
 public:
  virtual ~ScriptBundle() = default;
  // The bytes of the entry, or nothing.
  virtual std::optional<std::string> ReadEntry(std::string_view name) const = 0;
};

// The script loader hook: where `require`, `dofile`, `loadfile` and the host's own file loading
// read script bytes. Constructing one installs it as the process's one instance (the latest one
// wins); destroying it uninstalls it. In file mode it reads "<search path>/<file>" from its
// absolute search paths in order; in bundle mode it reads the entry "<file>" from the registered
// bundles in registration order. The file name is the script's path ("Logic/Game", "Main.lua")
// with ".lua" appended when it lacks it. Main thread only.
class ScriptLoader {
 public:
  ScriptLoader();
  ScriptLoader(const ScriptLoader&) = delete;
  ScriptLoader& operator=(const ScriptLoader&) = delete;
  virtual ~ScriptLoader();

  // The installed instance, or null.
  static ScriptLoader* GetInstance() noexcept;

  bool IsBundleMode() const noexcept { return bundleMode_; }
  void SetBundleMode(bool bundleMode) noexcept { bundleMode_ = bundleMode; }

  // An absolute folder (with or without a trailing "/"); a relative one throws HostFailure
  // "<path> is not a full path". Adding a path twice keeps the first place.
  void AddSearchPath(const std::string& path);
  void RemoveSearchPath(const std::string& path);
  const std::vector<std::string>& GetSearchPaths() const noexcept { return searchPaths_; }

  // Registers a bundle under its key (a second registration of the key replaces the bundle); a
  // null bundle registers nothing usable.
  void AddSearchBundle(const std::string& key, std::shared_ptr<const ScriptBundle> bundle);
  std::size_t GetBundleCount() const noexcept { return bundles_.size(); }

  // The bytes of the script, or nothing when no search path or bundle has it.
  virtual std::optional<std::string> ReadFile(std::string_view fileName);
  // Why ReadFile found nothing: one line per place looked at, each starting with "\n\t".
  virtual std::string NotFoundExplanation(std::string_view fileName) const;

  // The file name with ".lua" appended when it lacks it.
  static std::string ScriptFileName(std::string_view fileName);

 private:
  bool bundleMode_ = false;
  std::vector<std::string> searchPaths_;
  std::vector<std::pair<std::string, std::shared_ptr<const ScriptBundle>>> bundles_;
};

}  // namespace bridge
