#include "config/GroupFileMap.h"

#include "config/GroupFileStream.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <limits>
#include <mutex>

namespace club {
namespace {

struct sigaction g_previousBusAction {};
std::uintptr_t g_pageSize = 0;

// A read of a page the file no longer holds raises SIGBUS. Inside a copy from a map, the page is
// replaced by zeros and the copy told; any other bus error goes where it went before.
void OnBusError(int signal, siginfo_t* info, void* context) {
  const char* address = static_cast<const char*>(info->si_addr);
  const detail::MapReadState& reading = detail::t_mapRead;
  if (address >= reading.begin && address < reading.end) {
    void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) & ~(g_pageSize - 1));
    if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      detail::t_mapRead.pageLost = 1;
      return;
    }
  }
  if ((g_previousBusAction.sa_flags & SA_SIGINFO) != 0) {
    g_previousBusAction.sa_sigaction(signal, info, context);
    return;
  }
  if (g_previousBusAction.sa_handler != SIG_DFL && g_previousBusAction.sa_handler != SIG_IGN) {
    g_previousBusAction.sa_handler(signal);
    return;
  }
  // The default action, as without this handler: the access is retried and ends the process.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(SIGBUS, &fallback, nullptr);
}

bool InstallBusHandler() {
  static std::once_flag once;
  static bool installed = false;
  std::call_once(once, [] {
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0) return;
    g_pageSize = static_cast<std::uintptr_t>(page);
    struct sigaction action {};
    action.sa_sigaction = &OnBusError;
    // SA_NODEFER: a second lost page within one copy is caught like the first.
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_RESTART;
    sigemptyset(&action.sa_mask);
    installed = ::sigaction(SIGBUS, &action, &g_previousBusAction) == 0;
  });
  return installed;
}

}  // namespace

std::unique_ptr<GroupFileMap> GroupFileMap::Open(std::istream& stream, std::uint64_t size) {
  if (size == 0 || size > std::numeric_limits<std::size_t>::max()) return nullptr;
  const auto* file = dynamic_cast<const GroupFileStream*>(&stream);
  if (file == nullptr || !file->IsOpen()) return nullptr;
  const int descriptor = file->Descriptor();
  struct stat facts {};
  if (::fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode) ||
      static_cast<std::uint64_t>(facts.st_size) != size) {
    return nullptr;
  }
  if (!InstallBusHandler()) return nullptr;
  void* data = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, descriptor, 0);
  if (data == MAP_FAILED) return nullptr;
  return std::unique_ptr<GroupFileMap>(new GroupFileMap(static_cast<const char*>(data), size));
}

GroupFileMap::~GroupFileMap() {
  ::munmap(const_cast<char*>(data_), static_cast<std::size_t>(size_));
}

bool GroupFileMap::Copy(std::uint64_t offset, void* out, std::size_t count) {
  if (lost_) return false;
  ReadGuard guard(*this);
  std::memcpy(out, data_ + offset, count);
  return guard.Intact();
}

bool GroupFileMap::CopyInto(std::uint64_t offset, std::size_t count, std::string& out) {
  if (lost_) return false;
  ReadGuard guard(*this);
  out.assign(data_ + offset, count);
  return guard.Intact();
}

}  // namespace club
