// The "pb.io" module: whole binary files in and out, for scripts that keep encoded messages.

#include "platform/luapb/LuaPb.h"
#include "platform/luapb/PbBuffer.h"
#include "platform/luapb/PbError.h"
#include "platform/luapb/PbLua.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace luapb {

namespace {

// Callers of ReadAll and WriteAtomically must pass an array of this size, as CopyError fills it
// without being told the length.
constexpr std::size_t kErrorSize = 512;

void CopyError(char* error, const std::string& text) {
  std::strncpy(error, text.c_str(), kErrorSize - 1);
  error[kErrorSize - 1] = '\0';
}

// Reads the whole file (standard input for a null path) into out. No Lua calls.
bool ReadAll(const char* path, PbBuffer& out, char* error) {
  std::FILE* file = path == nullptr ? stdin : std::fopen(path, "rb");
  if (file == nullptr) {
    CopyError(error, std::string("pb.io.read: cannot open '") + path + "': " + std::strerror(errno));
    return false;
  }
  char chunk[8192];
  std::size_t count = 0;
  bool ok = true;
  try {
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) != 0) out.Append(chunk, count);
  } catch (...) {
    // A throwing Append would otherwise leak the handle. Standard input is left open here and
    // below.
    if (path != nullptr) std::fclose(file);
    throw;
  }
  // fread returns 0 both at the end of the file and on an error, and only ferror tells them apart.
  if (std::ferror(file)) {
    CopyError(error, std::string("pb.io.read: cannot read '") + (path ? path : "stdin") + "'");
    ok = false;
  }
  if (path != nullptr) std::fclose(file);
  return ok;
}

// Writes the bytes to a temporary file beside path, flushes it to disk and renames it into place,
// so that a reader never sees half a file. No Lua calls.
bool WriteAtomically(const char* path, const char* data, std::size_t size, char* error) {
  // Kept in the same directory because rename cannot move a file across filesystems. mkstemp
  // replaces the six X characters in place.
  std::string temp = std::string(path) + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    CopyError(error,
              std::string("pb.io.dump: cannot create a file beside '") + path + "': " + std::strerror(errno));
    return false;
  }
  // mkstemp gives access to the owner alone and rename keeps the mode, so it is widened before the
  // file takes its final name.
  bool ok = ::fchmod(fd, 0644) == 0;
  // write may take fewer bytes than asked, so each round goes on from what was taken. A call
  // interrupted by a signal is simply repeated.
  for (std::size_t written = 0; ok && written < size;) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  const int savedErrno = errno;
  // close stands on the left of && so that it runs even after a failed step; the other way round
  // the descriptor would leak.
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path) == 0;
  if (!ok) {
    CopyError(error, std::string("pb.io.dump: cannot write '") + path +
                         "': " + std::strerror(errno ? errno : savedErrno));
    ::unlink(temp.c_str());
  }
  return ok;
}

int Read(lua_State* L) {
  const char* path = lua_isnoneornil(L, 1) ? nullptr : ArgPath(L, 1, "pb.io.read");
  // Held by an object on the Lua stack and not by a local std::string, whose destructor a Lua
  // error from the push below could jump over.
  PbBuffer& content = *PbBuffer::Push(L);
  char error[kErrorSize];
  if (!ReadAll(path, content, error)) {
    lua_pushnil(L);
    lua_pushstring(L, error);
    return 2;
  }
  lua_pushlstring(L, content.Data(), content.Size());
  return 1;
}

// Arguments are checked and written one by one, so those before a bad one have already gone to the
// stream.
int Write(lua_State* L) {
  const int top = lua_gettop(L);
  for (int i = 1; i <= top; ++i) {
    const Bytes bytes = ArgBytes(L, i, "pb.io.write");
    if (std::fwrite(bytes.data, 1, bytes.size, stdout) != bytes.size) {
      lua_pushnil(L);
      lua_pushstring(L, "pb.io.write: cannot write to standard output");
      return 2;
    }
  }
  std::fflush(stdout);
  lua_pushboolean(L, 1);
  return 1;
}

int Dump(lua_State* L) {
  const char* path = ArgPath(L, 1, "pb.io.dump");
  PbBuffer& content = *PbBuffer::Push(L);
  // The buffer now sits above the arguments and is not counted. With a path alone the loop does
  // not run and an empty file is written.
  const int top = lua_gettop(L) - 1;
  for (int i = 2; i <= top; ++i) {
    const Bytes bytes = ArgBytes(L, i, "pb.io.dump");
    // Everything is gathered before the disk is touched, so a bad argument leaves an existing file
    // as it was.
    content.Append(bytes.data, bytes.size);
  }
  char error[kErrorSize];
  if (!WriteAtomically(path, content.Data(), content.Size(), error)) {
    lua_pushnil(L);
    lua_pushstring(L, error);
    return 2;
  }
  lua_pushboolean(L, 1);
  return 1;
}

// Guarded turns C++ exceptions into Lua errors; the null entry ends the loop in OpenIo.
const luaL_Reg kFunctions[] = {
    {"read", Guarded<Read>},
    {"write", Guarded<Write>},
    {"dump", Guarded<Dump>},
    {nullptr, nullptr},
};

int OpenIo(lua_State* L) {
  lua_createtable(L, 0, 3);
  for (const luaL_Reg* function = kFunctions; function->name != nullptr; ++function) {
    lua_pushcfunction(L, function->func);
    lua_setfield(L, -2, function->name);
  }
  RegisterLoaded(L, "pb.io");
  return 1;
}

}  // namespace

}  // namespace luapb

extern "C" int luaopen_pb_io(lua_State* L) {
  return luapb::RunGuarded(L, luapb::OpenIo);
}
