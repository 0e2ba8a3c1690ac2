#pragma once

#include "platform/engine/MonoBehaviour.h"

namespace engine::UI {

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
  void SetIgnoreLayout(bool value) { ignoreLayout_ = value; }
  void SetMinWidth(float value) { minWidth_ = value; }
  void SetMinHeight(float value) { minHeight_ = value; }
  void SetPreferredWidth(float value) { preferredWidth_ = value; }
  void SetPreferredHeight(float value) { preferredHeight_ = value; }
  void SetFlexibleWidth(float value) { flexibleWidth_ = value; }
  void SetFlexibleHeight(float value) { flexibleHeight_ = value; }
  void SetLayoutPriority(int value) { layoutPriority_ = value; }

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
