#pragma once

namespace engine {
class Behaviour;
class RectTransform;
}  // namespace engine

namespace engine::UI {

// The layout pass of the UiLayout phase, after the root canvases are laid out and before meshes
// are rebuilt. Each layout root (a controller whose parent has no layout group) is computed as a
// whole: layout sizes bottom-up and placement top-down, first horizontally, then vertically, so
// heights may depend on widths (wrapping text). Only roots that a change touched since the last
// pass are redone (LayoutMarks); a frame without changes does no layout.
class LayoutRebuilder {
 public:
  // Controllers (groups, fitters) join when enabled; disabled and destroyed ones are skipped.
  static void Register(Behaviour* controller);
  static void RunPass();
  // One root at once (tests, or a caller that needs sizes before the frame's pass).
  static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine::UI
