/*
 * Declares a layout group whose cells all take the configured size, so the children's own layout
 * sizes play no part. The two input calculations report the space needed, and the two SetLayout
 * calls share one routine that takes the axis.
 */
#pragma once

#include "platform/engine/ui/layout/LayoutGroup.h"

namespace engine::UI {

// Places children in cells of one size, filling lines along the start axis from the start corner.
class GridLayoutGroup : public LayoutGroup {
 public:
  // The values are stored in templates, and placement also derives the right and bottom sides from
  // them by arithmetic, so they cannot be renumbered.
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class StartAxis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vector2 GetCellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size) { ChangeLayoutSetting(*this, cellSize_, size); }
  Vector2 GetSpacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing) { ChangeLayoutSetting(*this, spacing_, spacing); }
  Corner GetStartCorner() const { return startCorner_; }
  void SetStartCorner(Corner corner) { ChangeLayoutSetting(*this, startCorner_, corner); }
  StartAxis GetStartAxis() const { return startAxis_; }
  void SetStartAxis(StartAxis axis) { ChangeLayoutSetting(*this, startAxis_, axis); }
  Constraint GetConstraint() const { return constraint_; }
  void SetConstraint(Constraint constraint) { ChangeLayoutSetting(*this, constraint_, constraint); }
  int GetConstraintCount() const { return constraintCount_; }
  // At least 1.
  void SetConstraintCount(int count) { ChangeLayoutSetting(*this, constraintCount_, count < 1 ? 1 : count); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 private:
  void SetCellsAlongAxis(int axis);
  int CellCountThatFits(float available, float cell, float gap, float padding) const;

  Vector2 cellSize_{100, 100};
  // Applies between neighbouring cells only; the space at the edges comes from the group's
  // padding.
  Vector2 spacing_{0, 0};
  Corner startCorner_ = Corner::UpperLeft;
  StartAxis startAxis_ = StartAxis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  // Ignored while the constraint is Flexible. The setter's lower limit matters because this number
  // divides the child count in the fixed modes.
  int constraintCount_ = 2;
};

}  // namespace engine::UI
