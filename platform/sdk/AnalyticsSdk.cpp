#include "platform/sdk/AnalyticsSdk.h"

#include <deque>

namespace sdk {

namespace {

std::deque<AnalyticsSdk::Call>& Kept() {
  static std::deque<AnalyticsSdk::Call> calls;
  return calls;
}

void Keep(AnalyticsSdk::Call call) {
  // Whatever the caller gave, the properties stay an object.
  if (!call.properties.is_object()) call.properties = AnalyticsSdk::Properties::object();
  auto& calls = Kept();
  calls.push_back(std::move(call));
  while (calls.size() > AnalyticsSdk::MaxKeptCalls) calls.pop_front();
}

}  // namespace

void AnalyticsSdk::Init(const std::string& appId, const std::string& serverUrl, const std::string& instance) {
  Keep({CallKind::Init, appId, Properties::object(), instance, serverUrl, 0});
}

void AnalyticsSdk::EnableAutoTrack(int flags, const Properties& properties, const std::string& instance) {
  Keep({CallKind::EnableAutoTrack, {}, properties, instance, {}, flags});
}

void AnalyticsSdk::TrackFirst(const std::string& eventName, const Properties& properties,
                              const std::string& instance) {
  Keep({CallKind::TrackFirst, eventName, properties, instance, {}, 0});
}

void AnalyticsSdk::Track(const std::string& eventName, const Properties& properties,
                         const std::string& instance) {
  Keep({CallKind::Track, eventName, properties, instance, {}, 0});
}

void AnalyticsSdk::Login(const std::string& accountId, const std::string& instance) {
  Keep({CallKind::Login, accountId, Properties::object(), instance, {}, 0});
}

void AnalyticsSdk::UserSet(const Properties& properties, const std::string& instance) {
  Keep({CallKind::UserSet, {}, properties, instance, {}, 0});
}

void AnalyticsSdk::UserSetOnce(const Properties& properties, const std::string& instance) {
  Keep({CallKind::UserSetOnce, {}, properties, instance, {}, 0});
}

std::vector<AnalyticsSdk::Call> AnalyticsSdk::Calls() {
  const auto& calls = Kept();
  return {calls.begin(), calls.end()};
}

void AnalyticsSdk::Clear() {
  Kept().clear();
}

}  // namespace sdk
