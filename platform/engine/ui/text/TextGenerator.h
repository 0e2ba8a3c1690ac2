#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/text/FontFace.h"
#include "platform/engine/ui/VertexHelper.h"

namespace engine::UI {

// 0 upper left, 1 upper centre, 2 upper right, 3 middle left ... 8 lower right.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
  std::shared_ptr<FontFamily> font;
  Color color = kBlack;
  int fontSize = 14;
  float lineSpacing = 1;
  bool richText = true;
  // Output positions are multiplied by it; glyphs render at fontSize × scaleFactor pixels.
  float scaleFactor = 1;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  bool alignByGeometry = false;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  Vector2 generationExtents;  // the rectangle's size (unscaled)
  Vector2 pivot{0.5f, 0.5f};  // where the positions' origin sits in the rectangle
  bool generateOutOfBounds = false;
  bool operator==(const TextGenerationSettings&) const = default;
};

struct UILineInfo {
  int startCharIdx = 0;  // first UTF-16 unit of the line
  float height = 0;      // scaled
  float topY = 0;        // scaled, in the output's space
  float leading = 0;
};

struct UICharInfo {
  Vector2 cursorPos;  // scaled: the pen position at the character's baseline
  float charWidth = 0;
};

// Lays a text out into quads: four vertices for every UTF-16 unit of the input (rich-text tag
// characters included; they collapse to a point), and one closing quad at the end, so character i
// owns vertices 4i to 4i+3, in the order top-left, top-right, bottom-right, bottom-left. Tags:
// <b>, <i>, <size=N>, <color=#RRGGBB[AA]|name>, <material=N> (each only with its closing tag) and
// <quad .../>, which reserves a size × (width / height) box on the baseline. A unit that is cut off
// (vertical truncate) or a character whose font lacks it (drawn as a box) keeps its four vertices.
class TextGenerator {
 public:
  // Lays out when the text or the settings differ from the last call; false without a font.
  bool Populate(std::string_view text, const TextGenerationSettings& settings);
  bool PopulateWithErrors(std::string_view text, const TextGenerationSettings& settings) {
    return Populate(text, settings);
  }
  void Invalidate() { valid_ = false; }

  const std::vector<UIVertex>& GetVerts() const { return verts_; }
  int GetVertexCount() const { return static_cast<int>(verts_.size()); }
  // The input's UTF-16 units plus the closing one.
  int GetCharacterCount() const { return static_cast<int>(chars_.size()); }
  // Units not cut off by vertical truncation.
  int GetCharacterCountVisible() const { return visibleChars_; }
  const std::vector<UICharInfo>& GetCharacters() const { return chars_; }
  const std::vector<UILineInfo>& GetLines() const { return lines_; }
  int GetLineCount() const { return static_cast<int>(lines_.size()); }
  // Scaled extents of the laid-out text.
  Rect GetRectExtents() const { return extents_; }
  int GetFontSizeUsedForBestFit() const { return fontSizeUsed_; }
  // The atlas version the vertices' texture coordinates belong to.
  int GetAtlasVersion() const { return atlasVersion_; }

  // Scaled sizes of the whole text without wrapping (width) / wrapped to the extents' width
  // (height).
  float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
  float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

  // Where the alignment puts the text in its rectangle (0..1 each way).
  static Vector2 GetTextAnchorPivot(TextAnchor anchor);

 private:
  bool Layout(std::string_view text, const TextGenerationSettings& settings, int fontSize, bool emit);

  std::string text_;
  TextGenerationSettings settings_;
  bool valid_ = false;
  std::vector<UIVertex> verts_;
  std::vector<UICharInfo> chars_;
  std::vector<UILineInfo> lines_;
  Rect extents_;
  int visibleChars_ = 0;
  int fontSizeUsed_ = 0;
  int atlasVersion_ = 0;
  // Results of the last layout pass, unscaled (for preferred sizes and best fit).
  float laidWidth_ = 0;
  float laidHeight_ = 0;
  bool overflowedWidth_ = false;
};

}  // namespace engine::UI
