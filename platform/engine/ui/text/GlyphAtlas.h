#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/math/Rect.h"
#include "platform/engine/ui/text/FontFace.h"
#include "platform/engine/ui/TextureView.h"

namespace engine::UI {

// The process's coverage texture of rendered glyphs, shared by every text (one texture, so any mix
// of faces and sizes draws from it). Glyphs are packed in shelves; when the texture is full it
// grows once, then starts over. Either way its version changes, and texts built against an older
// version rebuild. Texel (0, 0) is always blank (tags and quads point there). Main thread.
class GlyphAtlas {
 public:
  struct Entry {
    Rect uv;        // normalised texture rectangle (y up)
    int width = 0;  // bitmap size in pixels (0: blank glyph)
    int height = 0;
    int left = 0;  // from the pen to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top
  };

  static GlyphAtlas& Instance();

  // The glyph of the face at the pixel size (rendered and packed on first use).
  const Entry& Glyph(FontFace& face, unsigned glyphIndex, float pixelSize);
  // An outlined box for characters the font lacks, scaled to the quad it is drawn in.
  const Entry& Box();
  // Normalised coordinates of the blank texel.
  Vector2 BlankUV() const;

  int GetVersion() const { return version_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  TextureView View() const { return {width_, height_, 1, pixels_.data()}; }
  // Drops every glyph (tests; also what a full texture does).
  void Reset();

 private:
  GlyphAtlas();
  bool Place(int width, int height, int& x, int& y);
  Entry Store(const FontFace::Bitmap& bitmap);
  void Grow();

  struct Key {
    const FontFace* face;
    unsigned glyph;
    int size64;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.face) ^ (std::size_t(k.glyph) * 0x9e3779b97f4a7c15ULL) ^
             (std::size_t(k.size64) << 20);
    }
  };

  int width_ = 1024;
  int height_ = 1024;
  std::vector<std::uint8_t> pixels_;  // rows from the bottom up
  std::unordered_map<Key, Entry, KeyHash> entries_;
  Entry box_;
  bool hasBox_ = false;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  int version_ = 1;
};

}  // namespace engine::UI
