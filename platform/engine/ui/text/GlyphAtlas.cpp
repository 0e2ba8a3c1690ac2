/*
 * Packs glyph coverage bitmaps into one texture and remembers where they landed. Glyph and Box
 * look in their cache first and otherwise go through Store, which asks Place for room, calls Grow
 * when there is none, and copies the rows in. Growing wipes the pixels and the cached entries and
 * raises version_, so texture coordinates handed out earlier hold only while the version stays the
 * same.
 */
#include "platform/engine/ui/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace engine::UI {
namespace {

// One empty texel stays to the right of and above a placed bitmap, so neighbours do not touch.
constexpr int kPadding = 1;
constexpr int kMaxSize = 4096;
constexpr int kBoxSize = 16;

}  // namespace

GlyphAtlas& GlyphAtlas::Instance() {
  static GlyphAtlas atlas;
  return atlas;
}

GlyphAtlas::GlyphAtlas() {
  Reset();
}

void GlyphAtlas::Reset() {
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  entries_.clear();
  hasBox_ = false;
  // The first shelf starts after the reserved blank corner.
  shelfX_ = 4;
  shelfY_ = 0;
  shelfHeight_ = 4;
  ++version_;
}

Vector2 GlyphAtlas::BlankUV() const {
  return {0.5f / static_cast<float>(width_), 0.5f / static_cast<float>(height_)};
}

// Fills the current shelf from left to right and opens a new one above its tallest bitmap when the
// width runs out. A 10 by 12 bitmap takes 11 by 13 texels. False means there is no room at the
// present size.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  const int w = width + kPadding;
  const int h = height + kPadding;
  if (w > width_ || h > height_) return false;
  if (shelfX_ + w > width_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > height_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

// 1024 becomes 2048, then 4096; at that size the texture is only wiped.
void GlyphAtlas::Grow() {
  if (width_ < kMaxSize) {
    width_ *= 2;
    height_ *= 2;
  }
  Reset();
}

GlyphAtlas::Entry GlyphAtlas::Store(const FontFace::Bitmap& bitmap) {
  Entry entry;
  entry.left = bitmap.left;
  entry.top = bitmap.top;
  if (bitmap.width <= 0 || bitmap.height <= 0) {
    const Vector2 blank = BlankUV();
    entry.uv = {blank.x, blank.y, 0, 0};
    return entry;
  }
  int x = 0;
  int y = 0;
  if (!Place(bitmap.width, bitmap.height, x, y)) {
    Grow();
    // Failing again means the bitmap is larger than the empty texture, so it gets a blank entry of
    // zero size.
    if (!Place(bitmap.width, bitmap.height, x, y)) {
      const Vector2 blank = BlankUV();
      entry.uv = {blank.x, blank.y, 0, 0};
      return entry;
    }
  }
  entry.width = bitmap.width;
  entry.height = bitmap.height;
  // Bitmap rows run top-down; the texture's run bottom-up.
  for (int row = 0; row < bitmap.height; ++row) {
    // For 12 rows placed at y = 5, bitmap row 0 goes to texture row 16 and row 11 to row 5.
    const int destY = y + (bitmap.height - 1 - row);
    std::copy_n(bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width, bitmap.width,
                pixels_.begin() + static_cast<std::ptrdiff_t>(destY) * width_ + x);
  }
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  entry.uv = {static_cast<float>(x) / w, static_cast<float>(y) / h, static_cast<float>(bitmap.width) / w,
              static_cast<float>(bitmap.height) / h};
  return entry;
}

const GlyphAtlas::Entry& GlyphAtlas::Glyph(FontFace& face, unsigned glyphIndex, float pixelSize) {
  // Sizes are told apart in steps of 1/64 pixel: 14.5 gives 928, while 14.003 shares 896 with 14.
  const Key key{&face, glyphIndex, static_cast<int>(std::lround(pixelSize * 64))};
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;
  const int before = version_;
  Entry entry = Store(face.Render(glyphIndex, pixelSize));
  if (version_ != before) entries_.clear();  // the texture started over; only this glyph is in it
  return entries_.emplace(key, entry).first->second;
}

const GlyphAtlas::Entry& GlyphAtlas::Box() {
  if (hasBox_) return box_;
  FontFace::Bitmap bitmap;
  bitmap.width = kBoxSize;
  bitmap.height = kBoxSize;
  bitmap.coverage.assign(kBoxSize * kBoxSize, 0);
  for (int i = 0; i < kBoxSize; ++i) {
    for (int edge : {0, 1, kBoxSize - 2, kBoxSize - 1}) {
      bitmap.coverage[static_cast<std::size_t>(edge * kBoxSize + i)] = 255;
      bitmap.coverage[static_cast<std::size_t>(i * kBoxSize + edge)] = 255;
    }
  }
  const int before = version_;
  box_ = Store(bitmap);
  if (version_ != before) entries_.clear();
  hasBox_ = true;
  return box_;
}

}  // namespace engine::UI
