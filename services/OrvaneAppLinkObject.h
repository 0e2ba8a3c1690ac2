#pragma once

#include <memory>
#include <string>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace club {

// Receives the deep links that open the app (attribution links issued under AppConfig::AppLinkHost)
// and keeps their "_p" parameter for the scripts (Lua2CsBridge.AddDeepLinkHandler). A component on
// an object of the first scene, which it keeps across scene changes; a second copy destroys its
// object at creation. Main thread only.
class OrvaneAppLinkObject : public engine::MonoBehaviour {
 public:
  OrvaneAppLinkObject() = default;
  // A copy (Instantiate) has its own subscription, made by its own Awake.
  OrvaneAppLinkObject(const OrvaneAppLinkObject& other) : engine::MonoBehaviour(other) {}
  OrvaneAppLinkObject& operator=(const OrvaneAppLinkObject&) = delete;
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

  // The live instance, or null.
  static OrvaneAppLinkObject* Instance() { return instance_.Get(); }
  // The decoded "_p" value of the last link on the link host; never cleared.
  static inline std::string CachedSingularDDLMessage;

  // A link that opened the app or reached it while running. Only a link whose host is the link
  // host or one of its subdomains sets the kept value; others are only logged.
  void OnDeepLinkActivated(const std::string& url);
  // The value of the query parameter called exactly `name` (the first one), as written; empty
  // when there is none.
  static std::string GetQueryParameter(const std::string& url, const std::string& name);

  static void ResetForTests();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<OrvaneAppLinkObject> instance_;
  int listener_ = 0;
};

}  // namespace club
