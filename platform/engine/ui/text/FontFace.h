#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Font;
class Object;
}  // namespace engine

namespace engine::UI {

// One font file (one style) through FreeType. Metrics are unhinted, in font units (scale by
// size / GetUnitsPerEm()); glyph coverage bitmaps are rendered unhinted at a pixel size. Main thread.
class FontFace {
 public:
  struct GlyphMetrics {
    bool present = false;  // false: the font has no glyph for the character
    unsigned glyphIndex = 0;
    float advance = 0;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // the outline's box, y up from the baseline
  };
  struct Bitmap {
    int width = 0;
    int height = 0;
    int left = 0;                        // from the pen position to the bitmap's left edge, pixels
    int top = 0;                         // from the baseline up to the bitmap's top row, pixels
    std::vector<std::uint8_t> coverage;  // rows from the top down
  };

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Null (with the reason in `error`) when the file or bytes are not a font FreeType reads.
  static std::shared_ptr<FontFace> Load(const std::filesystem::path& path, std::string& error);
  static std::shared_ptr<FontFace> FromBytes(std::vector<std::uint8_t> bytes, std::string& error);

  const std::string& GetFamilyName() const { return familyName_; }
  const std::string& GetStyleName() const { return styleName_; }
  float GetUnitsPerEm() const { return unitsPerEm_; }
  float GetAscender() const { return ascender_; }
  float GetDescender() const { return descender_; }  // negative below the baseline
  float GetLineHeight() const { return lineHeight_; }

  const GlyphMetrics& Metrics(char32_t character);
  // Pixel size may be fractional; empty bitmap for blank glyphs and on render errors.
  Bitmap Render(unsigned glyphIndex, float pixelSize);

 private:
  struct Impl;
  FontFace();
  static std::shared_ptr<FontFace> Open(std::shared_ptr<FontFace> face, std::string& error);

  std::unique_ptr<Impl> impl_;
  std::vector<std::uint8_t> bytes_;  // kept for faces made from memory
  std::string path_;
  std::string familyName_;
  std::string styleName_;
  float unitsPerEm_ = 1000;
  float ascender_ = 0;
  float descender_ = 0;
  float lineHeight_ = 0;
  std::unordered_map<char32_t, GlyphMetrics> metrics_;
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// A font as text uses it: a regular face and optional bold, italic and bold-italic faces (a
// missing style draws with the regular face, slanted for italics). A character the regular face
// lacks draws as a box and is logged once per font.
class FontFamily {
 public:
  explicit FontFamily(std::string name, std::shared_ptr<FontFace> regular,
                      std::shared_ptr<FontFace> bold = nullptr, std::shared_ptr<FontFace> italic = nullptr,
                      std::shared_ptr<FontFace> boldItalic = nullptr);

  // DejaVu Sans with its bold and oblique faces; null (logged once) when the files are missing.
  static std::shared_ptr<FontFamily> Default();
  // The faces of one file; null (logged) when it does not load.
  static std::shared_ptr<FontFamily> FromFile(const std::filesystem::path& path);
  // The faces of a font asset's bytes, shared by every text that uses the asset; null (logged) when
  // they do not load. The family remembers its asset, so templates can store the reference.
  static std::shared_ptr<FontFamily> FromAsset(Font& font);
  // The font asset this family was made from (null for files and once the asset is gone).
  Font* GetSourceAsset() const;

  const std::string& GetName() const { return name_; }
  FontFace& Face(FontStyle style) const;
  // Whether the style has a face of its own (else italics are slanted).
  bool HasOwnFace(FontStyle style) const;
  bool HasCharacter(char32_t character) const;
  // The unhinted advance of a character at a size and style, in the size's units; false for a
  // character the font lacks (the box's advance is given then).
  bool GetCharacterAdvance(char32_t character, float size, FontStyle style, float& advance) const;
  // Called by text layout for a character the font lacks: logs the first such character only.
  void NoteMissing(char32_t character) const;
  bool HasLoggedMissing() const { return loggedMissing_; }

 private:
  std::string name_;
  std::shared_ptr<FontFace> faces_[4];
  mutable bool loggedMissing_ = false;
  std::weak_ptr<Object> source_;
};

}  // namespace engine::UI
