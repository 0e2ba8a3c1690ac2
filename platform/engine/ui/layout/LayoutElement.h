#pragma once

#include "platform/engine/LayoutMarks.h"
#include "platform/engine/MonoBehaviour.h"

namespace engine::UI {

// Stores a setting that feeds the layout; a real change marks the owner for the next layout pass.
// Stored even when equal, so that -0 and +0 read back as written.
template <class T>
void ChangeLayoutSetting(const Component& owner, T& field, const T& value) {
  const bool changed = !(field == value);
  field = value;
  if (changed) LayoutMarks::Mark(owner.GetTransform());
}

// Sizes an object offers to the layout pass; -1 means "no opinion".
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float GetMinWidth() const = 0;
  virtual float GetPreferredWidth() const = 0;
  virtual float GetFlexibleWidth() const = 0;
  virtual float GetMinHeight() const = 0;
  virtual float GetPreferredHeight() const = 0;
  virtual float GetFlexibleHeight() const = 0;
  virtual int GetLayoutPriority() const = 0;
};

// Places or sizes rectangles: the pass calls all horizontal setters before any vertical one.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// Controllers that size their own rectangle run before those that place children.
class ILayoutSelfController : public ILayoutController {};

// Overrides of an object's layout sizes; higher priority than graphics and groups.
class LayoutElement : public MonoBehaviour, public ILayoutElement {
 public:
  bool GetIgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool value) { ChangeLayoutSetting(*this, ignoreLayout_, value); }
  void SetMinWidth(float value) { ChangeLayoutSetting(*this, minWidth_, value); }
  void SetMinHeight(float value) { ChangeLayoutSetting(*this, minHeight_, value); }
  void SetPreferredWidth(float value) { ChangeLayoutSetting(*this, preferredWidth_, value); }
  void SetPreferredHeight(float value) { ChangeLayoutSetting(*this, preferredHeight_, value); }
  void SetFlexibleWidth(float value) { ChangeLayoutSetting(*this, flexibleWidth_, value); }
  void SetFlexibleHeight(float value) { ChangeLayoutSetting(*this, flexibleHeight_, value); }
  void SetLayoutPriority(int value) { ChangeLayoutSetting(*this, layoutPriority_, value); }

  float GetMinWidth() const override { return minWidth_; }
  float GetPreferredWidth() const override { return preferredWidth_; }
  float GetFlexibleWidth() const override { return flexibleWidth_; }
  float GetMinHeight() const override { return minHeight_; }
  float GetPreferredHeight() const override { return preferredHeight_; }
  float GetFlexibleHeight() const override { return flexibleHeight_; }
  int GetLayoutPriority() const override { return layoutPriority_; }

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 private:
  bool ignoreLayout_ = false;
  float minWidth_ = -1;
  float minHeight_ = -1;
  float preferredWidth_ = -1;
  float preferredHeight_ = -1;
  float flexibleWidth_ = -1;
  float flexibleHeight_ = -1;
  int layoutPriority_ = 1;
};

}  // namespace engine::UI
