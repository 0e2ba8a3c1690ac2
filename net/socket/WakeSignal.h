#pragma once

namespace club {

// A level that one thread raises and another waits on with poll(): the socket worker watches it
// next to its socket while idle, so a frame queued for sending wakes it at once. Without a
// descriptor (the system refused one) raising does nothing and waits run their full time.
class WakeSignal {
 public:
  WakeSignal();
  WakeSignal(const WakeSignal&) = delete;
  WakeSignal& operator=(const WakeSignal&) = delete;
  ~WakeSignal();

  // Readable from now until the next Clear.
  void Raise();
  void Clear();
  // For poll(); -1 without one.
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace club
