#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace archives {

// An entry's path split into its folder names and its own name, with "." and empty segments dropped.
struct EntryPath {
  std::vector<std::string> segments;
};

// Splits an archive entry's path into segments, or fails with a reason when the path could leave the
// folder it is extracted into: absolute, or with a ".." segment. A path of only "." and '/' gives no
// segments (the folder itself).
bool SplitEntryPath(std::string_view path, EntryPath& out, std::string& reason);

}  // namespace archives
