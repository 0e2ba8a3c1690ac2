#pragma once

#include <memory>
#include <string>

#include "platform/engine/ui/text/FontFace.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/text/TextGenerator.h"

namespace engine::UI {

// A text label: lays its text out in its rectangle with the text generator and draws the glyphs
// from the shared glyph atlas. Without a font set it uses the default font (DejaVu Sans).
class Text : public Graphic {
 public:
  Text();
  Text(const Text& other);

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // Null: the default font.
  const std::shared_ptr<FontFamily>& GetFont() const { return font_; }
  void SetFont(std::shared_ptr<FontFamily> font);
  int GetFontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle GetFontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  float GetLineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  bool GetSupportRichText() const { return richText_; }
  void SetSupportRichText(bool value);
  TextAnchor GetAlignment() const { return alignment_; }
  // 0..8; other values are refused.
  void SetAlignment(TextAnchor anchor);
  void SetAlignment(int anchor);
  bool GetAlignByGeometry() const { return alignByGeometry_; }
  void SetAlignByGeometry(bool value);
  HorizontalWrapMode GetHorizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode GetVerticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);
  bool GetResizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool value);
  int GetResizeTextMinSize() const { return bestFitMin_; }
  void SetResizeTextMinSize(int size);
  int GetResizeTextMaxSize() const { return bestFitMax_; }
  void SetResizeTextMaxSize(int size);

  // The font in use (the default font when none is set); may be null when no font loads.
  std::shared_ptr<FontFamily> GetUsedFont() const;
  // The canvas's scale factor (1 without a canvas): generator units per unit of the rectangle.
  float GetPixelsPerUnit() const;
  TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
  static Vector2 GetTextAnchorPivot(TextAnchor anchor) { return TextGenerator::GetTextAnchorPivot(anchor); }
  // The generator of the last mesh build (its vertices are scaled by GetPixelsPerUnit).
  TextGenerator& GetCachedTextGenerator() { return generator_; }
  TextGenerator& GetCachedTextGeneratorForLayout() { return layoutGenerator_; }

  // The size the text needs without wrapping / wrapped to the rectangle's width.
  float GetPreferredWidth();
  float GetPreferredHeight();

  TextureView GetTextureView() const override;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnPopulateMesh(VertexHelper& helper) override;
  bool NeedsRebuild() const override;

 private:
  std::string text_;
  std::shared_ptr<FontFamily> font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1;
  bool richText_ = true;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool alignByGeometry_ = false;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  bool bestFit_ = false;
  int bestFitMin_ = 10;
  int bestFitMax_ = 40;
  TextGenerator generator_;
  TextGenerator layoutGenerator_;
};

}  // namespace engine::UI
