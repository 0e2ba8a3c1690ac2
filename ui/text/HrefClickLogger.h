#pragma once

#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace club {

// Writes the target of every clicked link of the link text on its object (found when created) to
// the debug log, listening while enabled.
template <class LinkText>
class HrefClickLogger : public engine::MonoBehaviour {
 public:
  HrefClickLogger() = default;
  HrefClickLogger(const HrefClickLogger& other) : MonoBehaviour(other) {}

  void OnHrefClick(const std::string& href) { engine::Console::Log("点击了 " + href); }

 protected:
  void Awake() override { text_ = GetComponent<LinkText>(); }
  void OnEnable() override {
    LinkText* text = text_.Get();
    if (text == nullptr || listener_ != 0) return;
    engine::Ref<HrefClickLogger> self(this);
    listener_ = text->onHrefClick().AddListener([self](std::string href) {
      if (HrefClickLogger* logger = self.Get()) logger->OnHrefClick(href);
    });
  }
  void OnDisable() override {
    if (LinkText* text = text_.Get(); text != nullptr && listener_ != 0) text->onHrefClick().RemoveListener(listener_);
    listener_ = 0;
  }

 private:
  engine::Ref<LinkText> text_;
  int listener_ = 0;
};

}  // namespace club
