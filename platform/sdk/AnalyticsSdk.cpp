#include "platform/sdk/AnalyticsSdk.h"

#include <deque>

namespace sdk {

namespace {

std::deque<AnalyticsSdk::Call>& Kept() {
  static std::deque<AnalyticsSdk::Call> calls;
  return calls;
}

void Keep(AnalyticsSdk::Call call) {
  auto& calls = Kept();
  calls.push_back(std::move(call));
  while (calls.size() > AnalyticsSdk::MaxKeptCalls) calls.pop_front();
}

}  // namespace

void AnalyticsSdk::Track(const std::string& eventName, const Properties& properties, const std::string& instance) {
  Keep({CallKind::Track, eventName, properties, instance});
}

void AnalyticsSdk::UserSet(const Properties& properties, const std::string& instance) {
  Keep({CallKind::UserSet, {}, properties, instance});
}

void AnalyticsSdk::UserSetOnce(const Properties& properties, const std::string& instance) {
  Keep({CallKind::UserSetOnce, {}, properties, instance});
}

std::vector<AnalyticsSdk::Call> AnalyticsSdk::Calls() {
  const auto& calls = Kept();
  return {calls.begin(), calls.end()};
}

void AnalyticsSdk::Clear() { Kept().clear(); }

}  // namespace sdk
