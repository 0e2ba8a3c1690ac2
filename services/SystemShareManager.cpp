#include "services/SystemShareManager.h"

#include "platform/java/DesktopJavaClasses.h"

namespace club {

const java::JavaClass& SystemShareManager::EnsureShareClass() {
  if (AndroidSystemShare == nullptr) AndroidSystemShare = std::make_shared<java::JavaClass>(java::classes::SystemShare);
  return *AndroidSystemShare;
}

void SystemShareManager::StartSystemShare(const std::string& first, const std::string& second) {
  EnsureShareClass().CallStatic("StartSystemShare", first, second);
}

void SystemShareManager::SendMsg(const std::string& first, const std::string& second) {
  EnsureShareClass().CallStatic("SendSMS", first, second);
}

}  // namespace club
