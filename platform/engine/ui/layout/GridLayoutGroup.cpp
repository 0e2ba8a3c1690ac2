/*
 * Computes the size a grid of equal cells needs and then places the children in it. The horizontal
 * input gives column counts, the vertical input gives row counts, and SetCellsAlongAxis does the
 * sizing and placing. Without a fixed row or column count, the number of rows depends on the
 * rectangle's current width, so the horizontal step has to be finished before the vertical input
 * is computed. The child list in rectChildren_ is shared by all these steps.
 */
#include "platform/engine/ui/layout/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/ui/layout/LayoutUtility.h"

namespace engine::UI {
namespace {

// Rounds up, so 7 children in lines of 3 give (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) {
  return b <= 0 ? 0 : (a + b - 1) / b;
}

}  // namespace

int GridLayoutGroup::CellCountThatFits(float available, float cell, float gap, float padding) const {
  if (cell + gap <= 0) return INT_MAX;
  const double count = std::floor((available - padding + gap + 0.001f) / (cell + gap));
  return static_cast<int>(std::clamp(count, 1.0, static_cast<double>(INT_MAX)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  // Keep this ahead of the count below; the vertical counterpart makes no such base call and uses
  // rectChildren_ as it stands.
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(rectChildren_.size());
  int minColumns = 0;
  int preferredColumns = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, constraintCount_);
  } else {
    minColumns = 1;
    // Prefers a roughly square grid: 7 children give a square root of about 2.65 and so 3 columns.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  }
  const auto padding = static_cast<float>(GetPadding().Horizontal());
  // Each column is counted with a gap and the surplus one is taken off. Three columns of 100 with
  // spacing 10 and padding 20 give 20 + 330 - 10 = 340.
  SetLayoutInputForAxis(
      padding + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
      padding + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(rectChildren_.size());
  int minRows = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    minRows = CeilDiv(count, constraintCount_);
  } else if (constraint_ == Constraint::FixedRowCount) {
    minRows = constraintCount_;
  } else {
    const RectTransform* self = GetRectTransform();
    const float width = self != nullptr ? self->GetRect().width : 0;
    const int columns = std::max(
        1, CellCountThatFits(width, cellSize_.x, spacing_.x, static_cast<float>(GetPadding().Horizontal())));
    // Continuing with a width of 320 that holds 3 columns, 7 children need 3 rows.
    minRows = CeilDiv(count, columns);
  }
  const float space = static_cast<float>(GetPadding().Vertical()) +
                      (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const RectTransform* self = GetRectTransform();
  if (self == nullptr) return;
  // The horizontal step only sizes the cells; the vertical one places them on both axes, when the
  // width is final.
  if (axis == 0) {
    for (RectTransform* child : rectChildren_) {
      Vector2 size = child->GetSizeDelta();
      size.x = cellSize_.x;
      child->SetSizeDelta(size);
    }
    return;
  }
  const int count = static_cast<int>(rectChildren_.size());
  // Leaving here also keeps the upper bounds of the clamps below at 1 or more, as std::clamp needs
  // a low bound no greater than the high one.
  if (count == 0) return;
  const float width = self->GetRect().width;
  const float height = self->GetRect().height;
  int cellsX = 1;
  int cellsY = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    cellsX = constraintCount_;
    if (count > cellsX) cellsY = CeilDiv(count, cellsX);
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellsY = constraintCount_;
    if (count > cellsY) cellsX = CeilDiv(count, cellsY);
  } else {
    cellsX = CellCountThatFits(width, cellSize_.x, spacing_.x, static_cast<float>(GetPadding().Horizontal()));
    cellsY = CellCountThatFits(height, cellSize_.y, spacing_.y, static_cast<float>(GetPadding().Vertical()));
  }
  // Relies on the numbering of Corner: odd values are on the right and values from 2 up are at the
  // bottom, so LowerLeft (2) gives 0 and 1.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;
  int perLine = 0;
  int actualX = 0;
  int actualY = 0;
  if (startAxis_ == StartAxis::Horizontal) {
    perLine = cellsX;
    // Limits the block to cells in use, so 2 children in a 3-column grid are aligned as a block 2
    // cells wide.
    actualX = std::clamp(cellsX, 1, count);
    actualY = std::clamp(cellsY, 1, CeilDiv(count, perLine));
  } else {
    perLine = cellsY;
    actualY = std::clamp(cellsY, 1, count);
    actualX = std::clamp(cellsX, 1, CeilDiv(count, perLine));
  }
  const float requiredX =
      static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x;
  const float requiredY =
      static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y;
  const float startX = GetStartOffset(0, requiredX);
  const float startY = GetStartOffset(1, requiredY);
  for (int i = 0; i < count; ++i) {
    // With 3 per line along the horizontal axis, child 5 lands at x = 2, y = 1. Starting from the
    // right with 3 columns in use then mirrors x to 3 - 1 - 2 = 0.
    int x = startAxis_ == StartAxis::Horizontal ? i % perLine : i / perLine;
    int y = startAxis_ == StartAxis::Horizontal ? i / perLine : i % perLine;
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    RectTransform& child = *rectChildren_[static_cast<std::size_t>(i)];
    SetChildAlongAxis(child, 0, startX + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
    SetChildAlongAxis(child, 1, startY + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
  }
}

void GridLayoutGroup::DumpFields(nlohmann::json& fields) const {
  LayoutGroup::DumpFields(fields);
  fields["cellSize"] = {cellSize_.x, cellSize_.y};
  fields["spacing"] = {spacing_.x, spacing_.y};
  fields["startCorner"] = static_cast<int>(startCorner_);
  fields["startAxis"] = static_cast<int>(startAxis_);
  fields["constraint"] = static_cast<int>(constraint_);
  fields["constraintCount"] = constraintCount_;
}

}  // namespace engine::UI
