#pragma once

#include "platform/engine/Component.h"

namespace engine {

// A component that can be enabled and disabled.
class Behaviour : public Component {
 public:
  bool IsEnabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  void DumpFields(nlohmann::json& fields) const override;

 protected:
  // Runs after the flag changed.
  virtual void OnEnabledChanged() {}

 private:
  bool enabled_ = true;
};

}  // namespace engine
