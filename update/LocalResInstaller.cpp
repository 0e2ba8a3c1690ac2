#include "update/LocalResInstaller.h"

#include "platform/engine/PlayerPrefs.h"
#include "update/ServiceManager.h"

namespace club {

void LocalResInstaller::StartInstall() {
  if (Outcome) {
    Outcome(*this);
    return;
  }
  StartCoroutine(InstallTask());
}

engine::Task LocalResInstaller::InstallTask() {
  co_await engine::NextFrame{};
  engine::PlayerPrefs::SetInt(ServiceManager::ClientVersionKey, ServiceManager::AppVersion());
  engine::PlayerPrefs::SetInt(ServiceManager::ResVersionKey, ServiceManager::PackResVersion.ToInt());
  engine::PlayerPrefs::Save();
  if (std::function<void()> done = OnInstallComplete) done();
}

}  // namespace club
