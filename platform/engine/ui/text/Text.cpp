/*
 * Holds a label's settings and feeds them to two generators: generator_ builds the mesh and
 * layoutGenerator_ answers the preferred-size calls, so measuring does not disturb the mesh's
 * cached layout. On a rebuild OnPopulateMesh gathers the settings, lets the generator lay the text
 * out in canvas-scaled units and scales the vertices back to rectangle units. NeedsRebuild also
 * compares atlas versions, because a texture that started over leaves the old texture coordinates
 * pointing at other glyphs.
 */
#include "platform/engine/ui/text/Text.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/LayoutMarks.h"

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/text/GlyphAtlas.h"

namespace engine::UI {

Text::Text() {
  SetColor(Color(0.196f, 0.196f, 0.196f, 1));
}

// The two generators are left out, so a copy starts with empty ones and lays out its own text; the
// font family is shared with the original.
Text::Text(const Text& other)
    : Graphic(other),
      text_(other.text_),
      font_(other.font_),
      fontSize_(other.fontSize_),
      fontStyle_(other.fontStyle_),
      lineSpacing_(other.lineSpacing_),
      richText_(other.richText_),
      alignment_(other.alignment_),
      alignByGeometry_(other.alignByGeometry_),
      horizontalOverflow_(other.horizontalOverflow_),
      verticalOverflow_(other.verticalOverflow_),
      bestFit_(other.bestFit_),
      bestFitMin_(other.bestFitMin_),
      bestFitMax_(other.bestFitMax_) {}

namespace {
// Storing an equal value does nothing, so calling a setter repeatedly with the same value costs no
// rebuild. Fonts compare by pointer: another family object with the same name counts as a change.
template <class T>
void Change(Text& text, T& field, T value) {
  if (field == value) return;
  field = std::move(value);
  text.SetVerticesDirty();
  // Every setting here may change the preferred size a layout group or fitter reads.
  LayoutMarks::Mark(text.GetTransform());
}
}  // namespace

void Text::SetText(std::string text) {
  Change(*this, text_, std::move(text));
}
void Text::SetFont(std::shared_ptr<FontFamily> font) {
  Change(*this, font_, std::move(font));
}
void Text::SetFontSize(int size) {
  // A negative size is stored as 0, so -5 and 0 are the same setting.
  Change(*this, fontSize_, std::max(0, size));
}
void Text::SetFontStyle(FontStyle style) {
  Change(*this, fontStyle_, style);
}
void Text::SetLineSpacing(float spacing) {
  // NaN is unequal to itself, so a stored NaN would make each later NaN look like a change;
  // infinities would spoil the line positions, which are multiplied by the spacing.
  if (std::isfinite(spacing)) Change(*this, lineSpacing_, spacing);
}
void Text::SetSupportRichText(bool value) {
  Change(*this, richText_, value);
}
void Text::SetAlignment(TextAnchor anchor) {
  const int value = static_cast<int>(anchor);
  if (value >= 0 && value <= 8) Change(*this, alignment_, anchor);
}
void Text::SetAlignment(int anchor) {
  if (anchor >= 0 && anchor <= 8) SetAlignment(static_cast<TextAnchor>(anchor));
}
void Text::SetAlignByGeometry(bool value) {
  Change(*this, alignByGeometry_, value);
}
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  Change(*this, horizontalOverflow_, mode);
}
void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  Change(*this, verticalOverflow_, mode);
}
void Text::SetResizeTextForBestFit(bool value) {
  Change(*this, bestFit_, value);
}
void Text::SetResizeTextMinSize(int size) {
  Change(*this, bestFitMin_, std::max(0, size));
}
void Text::SetResizeTextMaxSize(int size) {
  Change(*this, bestFitMax_, std::max(0, size));
}

std::shared_ptr<FontFamily> Text::GetUsedFont() const {
  return font_ ? font_ : FontFamily::Default();
}

float Text::GetPixelsPerUnit() const {
  const Canvas* canvas = GetCanvas();
  return canvas != nullptr ? canvas->GetScaleFactor() : 1.0f;
}

// The extents stay in rectangle units, as the generator applies scaleFactor itself. Without a rect
// transform the pivot is the centre.
TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
  TextGenerationSettings settings;
  settings.font = GetUsedFont();
  settings.color = GetColor();
  settings.fontSize = fontSize_;
  settings.lineSpacing = lineSpacing_;
  settings.richText = richText_;
  settings.scaleFactor = GetPixelsPerUnit();
  settings.fontStyle = fontStyle_;
  settings.textAnchor = alignment_;
  settings.alignByGeometry = alignByGeometry_;
  settings.resizeTextForBestFit = bestFit_;
  settings.resizeTextMinSize = bestFitMin_;
  settings.resizeTextMaxSize = bestFitMax_;
  settings.verticalOverflow = verticalOverflow_;
  settings.horizontalOverflow = horizontalOverflow_;
  settings.generationExtents = extents;
  const RectTransform* rect = GetRectTransform();
  settings.pivot = rect != nullptr ? rect->GetPivot() : Vector2{0.5f, 0.5f};
  return settings;
}

// Zero extents will do, since the generator turns wrapping off for this measure. Its answer is
// scaled, so the division brings it back: 240 at a scale of 2 is 120 rectangle units.
float Text::GetPreferredWidth() {
  TextGenerationSettings settings = GetGenerationSettings({0, 0});
  return layoutGenerator_.GetPreferredWidth(text_, settings) / settings.scaleFactor;
}

// The rectangle's present width decides where lines wrap, so the width has to be settled before
// the height is asked for.
float Text::GetPreferredHeight() {
  const RectTransform* rect = GetRectTransform();
  const float width = rect != nullptr ? rect->GetRect().width : 0;
  TextGenerationSettings settings = GetGenerationSettings({width, 0});
  return layoutGenerator_.GetPreferredHeight(text_, settings) / settings.scaleFactor;
}

TextureView Text::GetTextureView() const {
  return GlyphAtlas::Instance().View();
}

bool Text::NeedsRebuild() const {
  return Graphic::NeedsRebuild() || generator_.GetAtlasVersion() != GlyphAtlas::Instance().GetVersion();
}

void Text::OnPopulateMesh(VertexHelper& helper) {
  helper.Clear();
  // With no font the mesh stays empty; clearing it first removes the glyphs of the previous build.
  if (!GetUsedFont()) return;
  const Vector2 extents = GetPixelAdjustedRect().Size();
  const TextGenerationSettings settings = GetGenerationSettings(extents);
  generator_.PopulateWithErrors(text_, settings);
  const std::vector<UIVertex>& verts = generator_.GetVerts();
  const float unitsPerPixel = 1.0f / settings.scaleFactor;
  // The generator's closing quad is not drawn.
  const int count = static_cast<int>(verts.size()) - 4;
  UIVertex quad[4];
  for (int i = 0; i < count; ++i) {
    // Vertices come in groups of four, so the low two bits give the corner and the quad is
    // complete at corner 3. An empty vertex list makes count -4 and the loop does not run.
    const int corner = i & 3;
    quad[corner] = verts[static_cast<std::size_t>(i)];
    quad[corner].position = quad[corner].position * unitsPerPixel;
    if (corner == 3) helper.AddUIVertexQuad(quad);
  }
}

void Text::DumpFields(nlohmann::json& fields) const {
  Graphic::DumpFields(fields);
  fields["text"] = text_;
  fields["font"] = font_ ? font_->GetName() : "default";
  fields["fontSize"] = fontSize_;
  fields["fontStyle"] = static_cast<int>(fontStyle_);
  fields["alignment"] = static_cast<int>(alignment_);
  fields["lineSpacing"] = lineSpacing_;
  fields["richText"] = richText_;
  fields["horizontalOverflow"] = static_cast<int>(horizontalOverflow_);
  fields["verticalOverflow"] = static_cast<int>(verticalOverflow_);
}

}  // namespace engine::UI
