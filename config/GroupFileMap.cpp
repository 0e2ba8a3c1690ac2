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

// The live maps, for the bus-error handler: a slot holds a map while its bytes are mapped. Slots
// are taken and given back under a mutex; the handler only reads them.
struct LiveMap {
  std::atomic<const char*> begin{nullptr};
  std::atomic<const char*> end{nullptr};
  std::atomic<std::atomic<bool>*> lost{nullptr};
};
constexpr std::size_t kMaxLiveMaps = 256;
LiveMap g_liveMaps[kMaxLiveMaps];
std::mutex g_liveMapsMutex;

bool AddLiveMap(const char* begin, const char* end, std::atomic<bool>* lost) {
  const std::lock_guard lock(g_liveMapsMutex);
  for (LiveMap& slot : g_liveMaps) {
    if (slot.lost.load(std::memory_order_relaxed) != nullptr) continue;
    slot.begin.store(begin, std::memory_order_relaxed);
    slot.end.store(end, std::memory_order_relaxed);
    slot.lost.store(lost, std::memory_order_release);
    return true;
  }
  return false;
}

void RemoveLiveMap(const std::atomic<bool>* lost) {
  const std::lock_guard lock(g_liveMapsMutex);
  for (LiveMap& slot : g_liveMaps) {
    if (slot.lost.load(std::memory_order_relaxed) != lost) continue;
    slot.lost.store(nullptr, std::memory_order_release);
    slot.begin.store(nullptr, std::memory_order_relaxed);
    slot.end.store(nullptr, std::memory_order_relaxed);
    return;
  }
}

// A read of a page the file no longer holds raises SIGBUS. In a live map, the page is replaced by
// zeros and the map marked lost, so that its reader, which checks after reading, drops what it
// read; any other bus error goes where it went before.
void OnBusError(int signal, siginfo_t* info, void* context) {
  const char* address = static_cast<const char*>(info->si_addr);
  for (LiveMap& slot : g_liveMaps) {
    std::atomic<bool>* lost = slot.lost.load(std::memory_order_acquire);
    if (lost == nullptr || address < slot.begin.load(std::memory_order_relaxed) ||
        address >= slot.end.load(std::memory_order_relaxed)) {
      continue;
    }
    void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) & ~(g_pageSize - 1));
    if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      lost->store(true, std::memory_order_relaxed);
      return;
    }
    break;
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
    // SA_NODEFER: a second lost page within one read is caught like the first.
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
  std::unique_ptr<GroupFileMap> map(new GroupFileMap(static_cast<const char*>(data), size));
  if (!AddLiveMap(map->data_, map->data_ + size, &map->lost_)) {
    ::munmap(data, static_cast<std::size_t>(size));
    map->data_ = nullptr;
    return nullptr;
  }
  return map;
}

GroupFileMap::~GroupFileMap() {
  if (data_ == nullptr) return;
  RemoveLiveMap(&lost_);
  ::munmap(const_cast<char*>(data_), static_cast<std::size_t>(size_));
}

bool GroupFileMap::Copy(std::uint64_t offset, void* out, std::size_t count) {
  if (Lost()) return false;
  std::memcpy(out, data_ + offset, count);
  return !Lost();
}

bool GroupFileMap::CopyInto(std::uint64_t offset, std::size_t count, std::string& out) {
  if (Lost()) return false;
  out.assign(data_ + offset, count);
  return !Lost();
}

}  // namespace club
