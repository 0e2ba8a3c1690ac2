#include "services/TdManager.h"

#include "platform/sdk/AnalyticsSdk.h"

namespace club {

// Every call goes to the SDK's default instance (empty selector).
void TdManager::Track(const std::string& eventName, const Properties& properties) {
  sdk::AnalyticsSdk::Track(eventName, properties, "");
}

void TdManager::UserSetProperties(const Properties& properties) { sdk::AnalyticsSdk::UserSet(properties, ""); }

void TdManager::UserSet(const std::string& key, const std::string& value) { UserSetProperties({{key, value}}); }

void TdManager::UserSetOnce(const std::string& key, const std::string& value) {
  sdk::AnalyticsSdk::UserSetOnce({{key, value}}, "");
}

}  // namespace club
