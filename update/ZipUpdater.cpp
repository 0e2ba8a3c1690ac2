#include "update/ZipUpdater.h"

#include "update/UpdateCtrlState.h"

namespace club {

void ZipUpdater::StartUpdate(UpdateCheckHandler handler) {
  mUpdateCheck = std::move(handler);
  if (Outcome) {
    Outcome(*this);
    return;
  }
  StartCoroutine(UpdateTask());
}

void ZipUpdater::Report(bool ok, int code) {
  UpdateCheckHandler handler = mUpdateCheck;
  if (handler) handler(ok, code);
}

engine::Task ZipUpdater::UpdateTask() {
  co_await engine::NextFrame{};
  Report(false, UpdateCodes::NoPackage);
}

}  // namespace club
