/*
 * Cuts an entry path at each '/' and keeps the named parts, so "a//./b/" gives "a" and "b", while
 * a refused path leaves no segments.
 */
#include "platform/archive/EntryPath.h"

namespace archives {

bool SplitEntryPath(std::string_view path, EntryPath& out, std::string& reason) {
  out.segments.clear();
  if (!path.empty() && path.front() == '/') {
    reason = "absolute entry path";
    return false;
  }
  std::size_t start = 0;
  // A start equal to the size is one last empty segment, as after the final '/' of "a/", and is
  // dropped below.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "..") {
      reason = "entry path with a \"..\" segment";
      out.segments.clear();
      return false;
    }
    if (!segment.empty() && segment != ".") out.segments.emplace_back(segment);
    start = end + 1;
  }
  return true;
}

}  // namespace archives
