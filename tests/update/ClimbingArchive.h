#pragma once

// Archives whose entries leave the folder they unpack into, written with libarchive itself: our
// own 7z writer refuses such names.
#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <string>
#include <vector>

namespace club::test {

// A 7z archive of four-byte files under exactly these entry paths; false when it cannot be opened.
inline bool WriteArchiveOfPaths(const std::filesystem::path& path, const std::vector<std::string>& names) {
  struct archive* a = archive_write_new();
  archive_write_set_format_7zip(a);
  if (archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK) {
    archive_write_free(a);
    return false;
  }
  for (const auto& name : names) {
    struct archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name.c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, 4);
    archive_write_header(a, e);
    archive_write_data(a, "evil", 4);
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  return true;
}

}  // namespace club::test
