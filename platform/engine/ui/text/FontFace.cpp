/*
 * Opens fonts through FreeType, measures and renders their glyphs, and groups faces into families
 * with fallback between styles. Load and FromBytes both end in Open, which returns null and an
 * error text on failure. A FontFamily chooses the face for a style; the face serves metrics in
 * font units from a cache and renders coverage bitmaps at a given pixel size. Metrics and Render
 * share the face's single FreeType glyph slot and its current size, so calls on one face must not
 * overlap.
 */
#include "platform/engine/ui/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>

#include "platform/engine/Console.h"
#include "platform/engine/assets/Font.h"

namespace engine::UI {
namespace {

// The process's FreeType library; faces keep it alive through their shared pointer.
std::shared_ptr<FT_LibraryRec_> Library() {
  static std::shared_ptr<FT_LibraryRec_> library = [] {
    FT_Library raw = nullptr;
    // A failed start is remembered as an empty pointer and not retried; Open reports it for every
    // font.
    if (FT_Init_FreeType(&raw) != 0) return std::shared_ptr<FT_LibraryRec_>();
    return std::shared_ptr<FT_LibraryRec_>(raw, [](FT_Library l) { FT_Done_FreeType(l); });
  }();
  return library;
}

std::string FreeTypeError(FT_Error code) {
  return "FreeType error " + std::to_string(code);
}

}  // namespace

// The destructor body releases the face before the library member lets go of its reference, which
// is the order FreeType needs.
struct FontFace::Impl {
  std::shared_ptr<FT_LibraryRec_> library;
  FT_Face face = nullptr;
  FT_F26Dot6 charSize = 0;  // the size last set for rendering
  ~Impl() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {}

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::Load(const std::filesystem::path& path, std::string& error) {
  std::shared_ptr<FontFace> face(new FontFace());
  face->path_ = path.string();
  return Open(std::move(face), error);
}

std::shared_ptr<FontFace> FontFace::FromBytes(std::vector<std::uint8_t> bytes, std::string& error) {
  std::shared_ptr<FontFace> face(new FontFace());
  face->bytes_ = std::move(bytes);
  return Open(std::move(face), error);
}

std::shared_ptr<FontFace> FontFace::Open(std::shared_ptr<FontFace> face, std::string& error) {
  Impl& impl = *face->impl_;
  impl.library = Library();
  if (!impl.library) {
    error = "FreeType cannot start";
    return nullptr;
  }
  FT_Error code = 0;
  // An empty path is what marks a face made from bytes, so Load with an empty path ends in the
  // empty data error.
  if (face->path_.empty()) {
    if (face->bytes_.empty()) {
      error = "empty font data";
      return nullptr;
    }
    // FreeType does not copy this buffer and reads from it while the face is open, so bytes_ must
    // stay unchanged for that long.
    code = FT_New_Memory_Face(impl.library.get(), face->bytes_.data(),
                              static_cast<FT_Long>(face->bytes_.size()), 0, &impl.face);
  } else {
    code = FT_New_Face(impl.library.get(), face->path_.c_str(), 0, &impl.face);
  }
  if (code != 0) {
    // Keeps the Impl destructor from releasing a face that did not open.
    impl.face = nullptr;
    error = FreeTypeError(code);
    return nullptr;
  }
  FT_Face f = impl.face;
  // Bitmap-only fonts are refused because metrics are kept in units of the em square; a zero em
  // would also make the advance calculation divide by zero.
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) {
    error = "not a scalable font";
    return nullptr;
  }
  face->familyName_ = f->family_name != nullptr ? f->family_name : "";
  face->styleName_ = f->style_name != nullptr ? f->style_name : "";
  face->unitsPerEm_ = static_cast<float>(f->units_per_EM);
  face->ascender_ = static_cast<float>(f->ascender);
  face->descender_ = static_cast<float>(f->descender);
  face->lineHeight_ = static_cast<float>(f->height);
  // Some fonts give no line height. Ascender 1900 and descender -500 then yield 2400, as the
  // descender is negative below the baseline; if that is not positive either, one em is used.
  if (face->lineHeight_ <= 0) face->lineHeight_ = face->ascender_ - face->descender_;
  if (face->lineHeight_ <= 0) face->lineHeight_ = face->unitsPerEm_;
  return face;
}

// The result is cached for absent characters too, with present left false, so a missing glyph is
// looked up once per face.
const FontFace::GlyphMetrics& FontFace::Metrics(char32_t character) {
  auto it = metrics_.find(character);
  if (it != metrics_.end()) return it->second;
  GlyphMetrics metrics;
  FT_Face f = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(f, character);
  // Index 0 is FreeType's answer for a character the font lacks. Loading without scaling gives
  // font units, so one cache entry serves all sizes.
  if (index != 0 && FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
    const FT_Glyph_Metrics& m = f->glyph->metrics;
    metrics.present = true;
    metrics.glyphIndex = index;
    metrics.advance = static_cast<float>(f->glyph->advance.x);
    metrics.xMin = static_cast<float>(m.horiBearingX);
    metrics.xMax = static_cast<float>(m.horiBearingX + m.width);
    metrics.yMax = static_cast<float>(m.horiBearingY);
    // The bearing is the top edge above the baseline: a bearing of 1400 and a height of 1800 give
    // -400, a glyph reaching below the baseline.
    metrics.yMin = static_cast<float>(m.horiBearingY - m.height);
  }
  return metrics_.emplace(character, metrics).first->second;
}

// Every failure, and a glyph without pixels such as a space, returns the default bitmap instead of
// an error.
FontFace::Bitmap FontFace::Render(unsigned glyphIndex, float pixelSize) {
  Bitmap bitmap;
  // Written as a negation so that NaN is rejected as well.
  if (!(pixelSize > 0) || pixelSize > 4096) return bitmap;
  FT_Face f = impl_->face;
  // FreeType takes sizes in 1/64 units: 18.5 pixels become 1184. At the 72 dpi passed below, one
  // point equals one pixel.
  const auto size = static_cast<FT_F26Dot6>(std::lround(pixelSize * 64));
  // Skips setting a size that is already in force. Metrics loads unscaled and so does not disturb
  // it.
  if (impl_->charSize != size) {
    if (FT_Set_Char_Size(f, 0, size, 72, 72) != 0) return bitmap;
    impl_->charSize = size;
  }
  if (FT_Load_Glyph(f, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return bitmap;
  if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return bitmap;
  const FT_Bitmap& source = f->glyph->bitmap;
  if (source.pixel_mode != FT_PIXEL_MODE_GRAY || source.width == 0 || source.rows == 0) return bitmap;
  bitmap.width = static_cast<int>(source.width);
  bitmap.height = static_cast<int>(source.rows);
  // Left is the distance from the pen position to the first column, top the distance from the
  // baseline up to the first row.
  bitmap.left = f->glyph->bitmap_left;
  bitmap.top = f->glyph->bitmap_top;
  bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
  for (int y = 0; y < bitmap.height; ++y) {
    // Rows in the source lie pitch bytes apart, which can be more than the width, so they are
    // copied one by one into a buffer without gaps.
    const unsigned char* row = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
    std::copy(row, row + bitmap.width,
              bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width);
  }
  return bitmap;
}

// ---- families ----

FontFamily::FontFamily(std::string name, std::shared_ptr<FontFace> regular, std::shared_ptr<FontFace> bold,
                       std::shared_ptr<FontFace> italic, std::shared_ptr<FontFace> boldItalic)
    : name_(std::move(name)),
      faces_{std::move(regular), std::move(bold), std::move(italic), std::move(boldItalic)} {}

std::shared_ptr<FontFamily> FontFamily::Default() {
  // Runs once per process; if the regular face does not load, the null result is kept and the
  // error is logged a single time.
  static std::shared_ptr<FontFamily> family = [] {
    const std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
    std::string error;
    std::shared_ptr<FontFace> regular = FontFace::Load(folder / "DejaVuSans.ttf", error);
    if (!regular) {
      Console::LogError("Font: the default font DejaVu Sans does not load: " + error);
      return std::shared_ptr<FontFamily>();
    }
    // The other three styles are optional: a face that fails to load is null and Face falls back
    // to another one.
    std::string ignored;
    return std::make_shared<FontFamily>("DejaVu Sans", regular,
                                        FontFace::Load(folder / "DejaVuSans-Bold.ttf", ignored),
                                        FontFace::Load(folder / "DejaVuSans-Oblique.ttf", ignored),
                                        FontFace::Load(folder / "DejaVuSans-BoldOblique.ttf", ignored));
  }();
  return family;
}

std::shared_ptr<FontFamily> FontFamily::FromFile(const std::filesystem::path& path) {
  std::string error;
  std::shared_ptr<FontFace> face = FontFace::Load(path, error);
  if (!face) {
    Console::LogError("Font: " + path.string() + " does not load: " + error);
    return nullptr;
  }
  return std::make_shared<FontFamily>(face->GetFamilyName(), face);
}

// The cache holds weak pointers, so a family lives only as long as its users. A failed load is not
// cached, and the next call tries and logs again.
std::shared_ptr<FontFamily> FontFamily::FromAsset(Font& font) {
  // One family per asset: texts of one template share its faces and glyph caches.
  static auto* made = new std::unordered_map<const Font*, std::weak_ptr<FontFamily>>();
  if (auto it = made->find(&font); it != made->end()) {
    std::shared_ptr<FontFamily> family = it->second.lock();
    // The address alone is not proof: a new asset may occupy the place of a destroyed one, so the
    // family must still name this very asset as its source.
    if (family && family->GetSourceAsset() == &font) return family;
    made->erase(it);
  }
  std::string error;
  std::shared_ptr<FontFace> face = FontFace::FromBytes(font.GetData(), error);
  if (!face) {
    Console::LogError("Font: asset " + font.GetName() + " does not load: " + error);
    return nullptr;
  }
  // The first name listed in the asset takes precedence over the one stored in the font data.
  const std::string name = font.GetFontNames().empty() ? face->GetFamilyName() : font.GetFontNames().front();
  auto family = std::make_shared<FontFamily>(name, face);
  // Weak, so the family does not keep the asset alive; without this link the cache check above
  // would reject the family on every call.
  family->source_ = font.weak_from_this();
  (*made)[&font] = family;
  return family;
}

Font* FontFamily::GetSourceAsset() const {
  std::shared_ptr<Object> source = source_.lock();
  // An object still held in memory but no longer alive counts as gone. The returned pointer
  // carries no ownership.
  return IsAlive(source.get()) ? static_cast<Font*>(source.get()) : nullptr;
}

// Relies on the style values matching the constructor's order of regular, bold, italic and bold
// italic. A missing bold italic uses bold first, and anything else falls back to the regular face,
// which must not be null.
FontFace& FontFamily::Face(FontStyle style) const {
  const auto index = static_cast<std::size_t>(style);
  if (index < 4 && faces_[index]) return *faces_[index];
  if (style == FontStyle::BoldAndItalic && faces_[1]) return *faces_[1];
  return *faces_[0];
}

// Tells a caller whether Face returns the style's real face or a substitute.
bool FontFamily::HasOwnFace(FontStyle style) const {
  const auto index = static_cast<std::size_t>(style);
  return index < 4 && faces_[index] != nullptr;
}

// Asks the regular face only, so the answer can differ from GetCharacterAdvance, which looks in
// the face of the given style.
bool FontFamily::HasCharacter(char32_t character) const {
  return faces_[0]->Metrics(character).present;
}

// Converts font units to the requested size: an advance of 1200 at size 20 with 2000 units per em
// gives 12. A missing character returns false but still sets a usable advance, 14 at size 20.
bool FontFamily::GetCharacterAdvance(char32_t character, float size, FontStyle style, float& advance) const {
  FontFace& face = Face(style);
  const FontFace::GlyphMetrics& metrics = face.Metrics(character);
  if (!metrics.present) {
    advance = size * 0.7f;  // the box
    return false;
  }
  advance = metrics.advance * size / face.GetUnitsPerEm();
  return true;
}

void FontFamily::NoteMissing(char32_t character) const {
  // One warning per family, naming just the first missing character, so text in an unsupported
  // script does not flood the log.
  if (loggedMissing_) return;
  loggedMissing_ = true;
  char code[16];
  // Pads to at least four hex digits; even eight digits with the prefix and terminator fit the 16
  // bytes.
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  Console::LogWarning("Font " + name_ + " has no glyph for " + code + "; missing characters draw as boxes");
}

}  // namespace engine::UI
