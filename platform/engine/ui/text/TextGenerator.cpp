/*
 * Turns a string and its settings into scaled vertices, four per text unit, with a record for each
 * unit and each visible line. Layout runs the stages in order: Parse applies the tags,
 * MeasureUnits finds advances, BreakLines forms lines, MeasureLines places their baselines, and a
 * last pass writes vertices using the shared atlas. Populate caches the last result and adds
 * best-fit sizing, while the preferred-size calls stop after measuring. Units keep the text's
 * order and none is dropped, so a unit, its character record and its vertex group share one index.
 */
#include "platform/engine/ui/text/TextGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/engine/Utf8.h"
#include "platform/engine/ui/text/GlyphAtlas.h"

namespace engine::UI {
namespace {

// Glyph includes spaces and tabs. Tag, LowSurrogate, Newline and Control units have no width but
// keep their place in the text; QuadTag marks the first unit of a quad tag and carries the quad's
// whole width.
enum class Kind { Glyph, Tag, QuadTag, LowSurrogate, Newline, Control };

// One UTF-16 unit of the text with the style, size and colour in force there. Lengths are
// unscaled; scaleFactor comes in when vertices are written.
struct Unit {
  char32_t cp = 0;
  Kind kind = Kind::Glyph;
  FontStyle style = FontStyle::Normal;
  float size = 0;
  Color32 color;
  float advance = 0;
  float quadWidth = 0;
  float quadHeight = 0;
  bool missing = false;
};

// UTF-8 to code points; a malformed sequence gives U+FFFD per bad byte.
std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    i += DecodeUtf8(text, i, cp);
    out.push_back(cp);
  }
  return out;
}

// Reads a tag value as a finite number. The whole text has to be used up, so 12px fails. A
// trailing % is dropped without scaling, so 50% gives 50, and then one pair of matching quotes is
// removed.
bool ParseFloat(std::string_view text, float& value) {
  if (!text.empty() && text.back() == '%') text.remove_suffix(1);
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
    text = text.substr(1, text.size() - 2);
  }
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

// Takes # with six or eight hex digits, or a known name, with or without quotes. On failure the
// colour is left as it was.
bool ParseColor(std::string_view text, Color32& color) {
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
    text = text.substr(1, text.size() - 2);
  }
  if (!text.empty() && text.front() == '#') {
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    unsigned value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    // Six digits get full alpha, so both forms split alike: ff8000 becomes ff8000ff, which is 255,
    // 128, 0, 255.
    if (text.size() == 6) value = (value << 8) | 0xFF;
    color = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
             static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    return true;
  }
  struct Named {
    std::string_view name;
    std::uint32_t rgba;
  };
  static constexpr Named kNames[] = {
      {"aqua", 0x00ffffff},   {"black", 0x000000ff},     {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
      {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
      {"grey", 0x808080ff},   {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},    {"magenta", 0xff00ffff},
      {"maroon", 0x800000ff}, {"navy", 0x000080ff},      {"olive", 0x808000ff},   {"orange", 0xffa500ff},
      {"purple", 0x800080ff}, {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},  {"teal", 0x008080ff},
      {"white", 0xffffffff},  {"yellow", 0xffff00ff}};
  // Names match in any letter case ("Silver", "white").
  auto sameName = [text](std::string_view name) {
    // Only the tag's letters are lowered, so the names in the table have to be lower case to
    // match.
    return name.size() == text.size() && std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
             return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
           });
  };
  for (const Named& named : kNames) {
    if (sameName(named.name)) {
      color = {static_cast<std::uint8_t>(named.rgba >> 24), static_cast<std::uint8_t>(named.rgba >> 16),
               static_cast<std::uint8_t>(named.rgba >> 8), static_cast<std::uint8_t>(named.rgba)};
      return true;
    }
  }
  return false;
}

// Attributes of a quad tag ("quad name=x size=20 width=1 /").
void ParseQuad(std::string_view content, float defaultSize, float& width, float& height) {
  float size = defaultSize;
  float ratioWidth = 1;
  float ratioHeight = 1;
  std::size_t at = 4;
  while (at < content.size()) {
    while (at < content.size() && (content[at] == ' ' || content[at] == '/')) ++at;
    const std::size_t end = content.find(' ', at);
    const std::string_view token =
        content.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? content.size() : end;
    const std::size_t eq = token.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = token.substr(0, eq);
    const std::string_view value = token.substr(eq + 1);
    float number = 0;
    if (!ParseFloat(value, number)) continue;
    if (key == "size") size = number;
    if (key == "width") ratioWidth = number;
    if (key == "height") ratioHeight = number;
  }
  // The height attribute only divides the width; the quad is as tall as its size. size=20 width=2
  // gives 40 by 20, and adding height=4 gives 10 by 20. Negative results become 0, as does the
  // width when the height ratio is not positive.
  height = std::max(size, 0.0f);
  width = ratioHeight > 0 ? std::max(size * ratioWidth / ratioHeight, 0.0f) : 0.0f;
}

struct Parsed {
  std::vector<Unit> units;
};

// Splits the text into UTF-16 units with their style, colour and size, marking tag units.
void Parse(std::string_view text, const TextGenerationSettings& settings, float baseSize, Parsed& parsed) {
  const std::vector<char32_t> cps = Decode(text);
  std::vector<Unit>& units = parsed.units;
  units.clear();
  units.reserve(cps.size() + 8);
  for (char32_t cp : cps) {
    Unit unit;
    unit.cp = cp;
    if (cp == '\n') {
      unit.kind = Kind::Newline;
    } else if (cp < 0x20 || cp == 0x7F) {
      unit.kind = cp == '\t' ? Kind::Glyph : Kind::Control;
    }
    units.push_back(unit);
    // A code point above U+FFFF gets a second unit of no width, so indices count as in UTF-16:
    // with an emoji at index 3, the next character is at index 5.
    if (cp > 0xFFFF) {
      Unit low;
      low.kind = Kind::LowSurrogate;
      units.push_back(low);
    }
  }
  // A flat view for tag matching: ASCII as is, everything else a placeholder.
  std::string flat(units.size(), '\x01');
  // The flat text has one byte per unit, so a position found in it is also a unit index.
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i].kind != Kind::LowSurrogate && units[i].cp < 0x80) flat[i] = static_cast<char>(units[i].cp);
  }
  const Color32 baseColor = ToColor32(settings.color);
  // Open tags are tracked separately by sort, so they may overlap: opening b, opening i and
  // closing b leaves italic on.
  int bold = 0;
  int italic = 0;
  std::vector<float> sizes;
  std::vector<Color32> colors;
  int materials = 0;
  // Tags add to the style in the settings: an i tag in Bold text gives BoldAndItalic, and closing
  // it returns to Bold.
  auto styleNow = [&] {
    const bool b =
        bold > 0 || settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    const bool it = italic > 0 || settings.fontStyle == FontStyle::Italic ||
                    settings.fontStyle == FontStyle::BoldAndItalic;
    return b && it ? FontStyle::BoldAndItalic
           : b     ? FontStyle::Bold
           : it    ? FontStyle::Italic
                   : FontStyle::Normal;
  };
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (settings.richText && flat[i] == '<') {
      // A tag has to end before a line break or another opening bracket; otherwise this bracket is
      // drawn as plain text.
      const std::size_t close = flat.find_first_of(">\n<", i + 1);
      if (close != std::string::npos && flat[close] == '>') {
        const std::string_view content(flat.data() + i + 1, close - i - 1);
        const std::string_view rest(flat.data() + close + 1, flat.size() - close - 1);
        // An opening tag counts only when its closing tag appears somewhere later; otherwise it
        // stays visible as text. The search does not pair tags up, so two b openings can share one
        // closing, and the text after it is still bold.
        auto closes = [&rest](std::string_view name) {
          return rest.find("</" + std::string(name) + ">") != std::string_view::npos;
        };
        bool valid = false;
        bool quad = false;
        float value = 0;
        Color32 color;
        if (content == "b" && closes("b")) {
          ++bold;
          valid = true;
        } else if (content == "i" && closes("i")) {
          ++italic;
          valid = true;
        } else if (content == "/b" && bold > 0) {
          --bold;
          valid = true;
        } else if (content == "/i" && italic > 0) {
          --italic;
          valid = true;
        } else if (content.starts_with("size=") && ParseFloat(content.substr(5), value) && value >= 0 &&
                   closes("size")) {
          sizes.push_back(value);
          valid = true;
        } else if (content == "/size" && !sizes.empty()) {
          sizes.pop_back();
          valid = true;
        } else if (content.starts_with("color=") && ParseColor(content.substr(6), color) && closes("color")) {
          colors.push_back(color);
          valid = true;
        } else if (content == "/color" && !colors.empty()) {
          colors.pop_back();
          valid = true;
        } else if (content.starts_with("material=") && closes("material")) {
          // Material tags are matched and hidden like the others, but the count does not change
          // how units look.
          ++materials;
          valid = true;
        } else if (content == "/material" && materials > 0) {
          --materials;
          valid = true;
        } else if (content.starts_with("quad") &&
                   (content.size() == 4 || content[4] == ' ' || content[4] == '/')) {
          // A quad stands alone and needs no closing tag. The test of the fifth character keeps a
          // word such as quadrant from matching.
          valid = true;
          quad = true;
        }
        if (valid) {
          for (std::size_t k = i; k <= close; ++k) units[k].kind = Kind::Tag;
          if (quad) {
            // The first unit alone carries the quad's size; the others stay Tag, so its width is
            // counted once.
            Unit& first = units[i];
            first.kind = Kind::QuadTag;
            ParseQuad(content, sizes.empty() ? baseSize : sizes.back(), first.quadWidth, first.quadHeight);
          }
          // Taken after the tag has had its effect, so the tag's own units carry the new state.
          // MeasureLines can read a line's size from such a unit when the line has no glyphs.
          const FontStyle style = styleNow();
          const float size = sizes.empty() ? baseSize : sizes.back();
          const Color32 c = colors.empty() ? baseColor : colors.back();
          for (std::size_t k = i; k <= close; ++k) {
            units[k].style = style;
            units[k].size = size;
            units[k].color = c;
          }
          i = close;
          continue;
        }
      }
    }
    units[i].style = styleNow();
    units[i].size = sizes.empty() ? baseSize : sizes.back();
    units[i].color = colors.empty() ? baseColor : colors.back();
  }
}

void MeasureUnits(std::vector<Unit>& units, FontFamily& family) {
  float spaceAdvance = -1;
  for (Unit& unit : units) {
    switch (unit.kind) {
      case Kind::Glyph: {
        if (unit.cp == '\t') {
          // The space is measured once at size 1 and then scaled: an advance of 0.3 at size 20
          // makes a tab of 24, four spaces wide.
          if (spaceAdvance < 0) family.GetCharacterAdvance(' ', 1, FontStyle::Normal, spaceAdvance);
          unit.advance = spaceAdvance * unit.size * 4;
          break;
        }
        const bool present = family.GetCharacterAdvance(unit.cp, unit.size, unit.style, unit.advance);
        if (!present) {
          unit.missing = true;
          family.NoteMissing(unit.cp);
        }
        break;
      }
      case Kind::QuadTag:
        unit.advance = unit.quadWidth;
        break;
      default:
        unit.advance = 0;
        break;
    }
  }
}

// A run of units on one line. Spans follow each other without gaps, and a newline belongs to the
// line it ends. The width leaves out trailing spaces.
struct LineSpan {
  std::size_t start = 0;
  std::size_t end = 0;  // exclusive
  float width = 0;
  float ascent = 0;
  float descent = 0;
  float height = 0;
  float baseline = 0;  // unscaled, from the text's top (negative downwards)
};

// Lines break by preference after these characters, and a trailing run of them is left out of the
// line's width. Others, such as the no-break space U+00A0, do not count.
bool IsSpace(const Unit& u) {
  return u.kind == Kind::Glyph && (u.cp == ' ' || u.cp == '\t' || u.cp == 0x3000);
}

// A line takes units until the next would pass maxWidth, then breaks after its last space, or
// inside the word if it has none. With advances of 10 and a maxWidth of 45, "ab cde" overflows at
// d and becomes "ab " and "cde". Empty text gives one empty line, and a final newline adds an
// empty last line.
std::vector<LineSpan> BreakLines(const std::vector<Unit>& units, bool wrap, float maxWidth) {
  std::vector<LineSpan> lines;
  std::size_t start = 0;
  std::size_t lastBreak = 0;
  float x = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (u.kind == Kind::Newline) {
      lines.push_back({start, i + 1});
      start = i + 1;
      lastBreak = start;
      x = 0;
      continue;
    }
    // Spaces and units of no width do not start a new line, so spaces may hang past the edge.
    // Requiring i > start leaves at least one unit on a line however narrow the width is, and the
    // small margin absorbs rounding.
    if (wrap && u.advance > 0 && !IsSpace(u) && i > start && x + u.advance > maxWidth + 1e-3f) {
      if (lastBreak > start) {
        lines.push_back({start, lastBreak});
        x = 0;
        // The word begun on the old line moves down, so its width so far is added up again.
        for (std::size_t k = lastBreak; k < i; ++k) x += units[k].advance;
        start = lastBreak;
      } else {
        lines.push_back({start, i});
        start = i;
        x = 0;
      }
      lastBreak = start;
    }
    x += u.advance;
    if (IsSpace(u)) lastBreak = i + 1;
  }
  lines.push_back({start, units.size()});
  return lines;
}

// Line metrics come from the regular face whatever the styles on the line, so bold or italic text
// does not shift the baselines.
void MeasureLines(std::vector<LineSpan>& lines, const std::vector<Unit>& units, FontFamily& family,
                  float baseSize, float lineSpacing) {
  FontFace& regular = family.Face(FontStyle::Normal);
  const float em = regular.GetUnitsPerEm();
  const float ascRatio = regular.GetAscender() / em;
  const float descRatio = -regular.GetDescender() / em;
  const float heightRatio = regular.GetLineHeight() / em;
  float baseline = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    LineSpan& line = lines[k];
    float size = -1;
    float quad = 0;
    float width = 0;
    float trailing = 0;
    for (std::size_t i = line.start; i < line.end; ++i) {
      const Unit& u = units[i];
      if (u.kind == Kind::Glyph) size = std::max(size, u.size);
      if (u.kind == Kind::QuadTag) quad = std::max(quad, u.quadHeight);
      width += u.advance;
      // The trailing run grows over spaces, survives units of no width such as tags and the
      // newline, and restarts at anything wider. A word 20 wide with two spaces of 10 sums to 40,
      // less 20 trailing, so 20 counts.
      trailing = IsSpace(u) ? trailing + u.advance : (u.advance > 0 ? 0 : trailing);
    }
    // A line without glyphs takes its size from its first unit, or from baseSize when no unit is
    // left, so empty lines keep their height.
    if (size < 0) size = line.start < units.size() ? units[line.start].size : baseSize;
    if (size <= 0 && quad <= 0) size = baseSize;
    line.width = width - trailing;
    line.ascent = std::max(size * ascRatio, quad);
    line.descent = size * descRatio;
    line.height = std::max(size * heightRatio, line.ascent + line.descent);
    // The first baseline lies one ascent below the top and ignores lineSpacing. Later ones step by
    // the height of the line being placed: 24 with a spacing of 1.5 moves down 36.
    baseline = k == 0 ? -line.ascent : baseline - line.height * lineSpacing;
    line.baseline = baseline;
  }
}

}  // namespace

// Anchors run row by row from the upper left: 5 is column 2, row 1, giving (1, 0.5). Values
// outside 0 to 8 are treated as the upper left.
Vector2 TextGenerator::GetTextAnchorPivot(TextAnchor anchor) {
  const int value = static_cast<int>(anchor);
  if (value < 0 || value > 8) return {0, 1};
  const int column = value % 3;
  const int row = value / 3;
  return {static_cast<float>(column) * 0.5f, 1.0f - static_cast<float>(row) * 0.5f};
}

// Returns at once when text, settings and atlas version all match the last successful run. valid_
// stays false until the end, so a call without a font leaves empty results that are not taken for
// a cached layout.
bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
  GlyphAtlas& atlas = GlyphAtlas::Instance();
  if (valid_ && atlasVersion_ == atlas.GetVersion() && text == text_ && settings == settings_) return true;
  text_.assign(text);
  settings_ = settings;
  valid_ = false;
  verts_.clear();
  chars_.clear();
  lines_.clear();
  extents_ = {};
  visibleChars_ = 0;
  if (!settings.font) return false;
  int size = settings.fontSize;
  if (settings.resizeTextForBestFit) {
    // The largest size in the range whose layout fits the extents.
    int low = std::max(0, settings.resizeTextMinSize);
    int high = std::max(low, settings.resizeTextMaxSize);
    // This is the answer when no size fits. A range of 10 to 40 tries 25 first, then 33 if that
    // fits or 17 if it does not.
    size = low;
    while (low <= high) {
      const int mid = (low + high) / 2;
      Layout(text, settings, mid, false);
      const bool fits = laidHeight_ <= settings.generationExtents.y + 1e-3f && !overflowedWidth_;
      if (fits) {
        size = mid;
        low = mid + 1;
      } else {
        high = mid - 1;
      }
    }
  }
  fontSizeUsed_ = size;
  // Storing a glyph can make the atlas start over, and vertices written earlier in the pass then
  // hold outdated texture coordinates, so the pass is run again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int before = atlas.GetVersion();
    Layout(text, settings, size, true);
    if (atlas.GetVersion() == before) break;  // else the atlas started over while emitting
  }
  atlasVersion_ = atlas.GetVersion();
  valid_ = true;
  return true;
}

// Without emit it sets only the laid size and the width overflow flag, leaving vertices,
// characters and lines alone. Best fit can therefore try many sizes, and the preferred-size calls
// do not disturb a cached result.
bool TextGenerator::Layout(std::string_view text, const TextGenerationSettings& settings, int fontSize,
                           bool emit) {
  FontFamily& family = *settings.font;
  Parsed parsed;
  const float baseSize = static_cast<float>(std::max(0, fontSize));
  Parse(text, settings, baseSize, parsed);
  std::vector<Unit>& units = parsed.units;
  MeasureUnits(units, family);
  const Vector2 extent = settings.generationExtents;
  const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  std::vector<LineSpan> lines = BreakLines(units, wrap, extent.x);
  MeasureLines(lines, units, family, baseSize, settings.lineSpacing);

  // Lines that fit the height (all of them when the height overflows).
  std::size_t visibleLines = lines.size();
  if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
    // Lines are kept from the top until one has its bottom below the extent: bottoms at 24, 48 and
    // 72 in a height of 50 leave two lines.
    visibleLines = 0;
    while (visibleLines < lines.size()) {
      const LineSpan& line = lines[visibleLines];
      if (-(line.baseline - line.descent) > extent.y + 1e-3f) break;
      ++visibleLines;
    }
  }
  float maxWidth = 0;
  for (const LineSpan& line : lines) maxWidth = std::max(maxWidth, line.width);
  laidWidth_ = maxWidth;
  laidHeight_ = lines.empty() ? 0 : -(lines.back().baseline - lines.back().descent);
  overflowedWidth_ = maxWidth > extent.x + 1e-3f;
  if (!emit) return true;

  const float scale =
      settings.scaleFactor > 0 && std::isfinite(settings.scaleFactor) ? settings.scaleFactor : 1.0f;
  const float visibleHeight =
      visibleLines == 0 ? 0 : -(lines[visibleLines - 1].baseline - lines[visibleLines - 1].descent);
  const Vector2 anchor = GetTextAnchorPivot(settings.textAnchor);
  // Positions are relative to the pivot: a 200 by 100 rectangle with a centred pivot has its left
  // at -100 and its top at 50.
  const float left = -settings.pivot.x * extent.x;
  const float top = (1 - settings.pivot.y) * extent.y;
  // The spare height goes above the text by anchor row: none for upper, half for middle, all for
  // lower. With 40 to spare, middle moves down 20. It is negative when the text is taller than the
  // rectangle.
  const float dy = (extent.y - visibleHeight) * (1 - anchor.y);

  GlyphAtlas& atlas = GlyphAtlas::Instance();
  const Vector2 blank = atlas.BlankUV();
  verts_.clear();
  verts_.reserve((units.size() + 1) * 4);
  chars_.assign(units.size() + 1, UICharInfo{});
  lines_.clear();
  float minX = std::numeric_limits<float>::max();
  float minY = minX;
  float maxX = -minX;
  float maxY = -minX;
  // Units with nothing to draw still write four vertices at one spot, which keeps vertex group i
  // belonging to unit i.
  auto point = [&](float x, float y, Color32 color) { verts_.push_back({{x, y, 0}, color, blank}); };
  auto quad = [&](float x0, float y0, float x1, float y1, const Rect& uv, Color32 color, float slant) {
    // y0 top, y1 bottom; slant shifts the top edge right for synthetic italics.
    verts_.push_back({{x0 + slant, y0, 0}, color, {uv.XMin(), uv.YMax()}});
    verts_.push_back({{x1 + slant, y0, 0}, color, {uv.XMax(), uv.YMax()}});
    verts_.push_back({{x1, y1, 0}, color, {uv.XMax(), uv.YMin()}});
    verts_.push_back({{x0, y1, 0}, color, {uv.XMin(), uv.YMin()}});
    minX = std::min(minX, x0);
    maxX = std::max(maxX, x1 + std::max(0.0f, slant));
    minY = std::min(minY, y1);
    maxY = std::max(maxY, y0);
  };

  Vector2 pen;
  visibleChars_ = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const LineSpan& line = lines[k];
    const bool visible = k < visibleLines;
    const float dx = (extent.x - line.width) * anchor.x;
    const float baseY = top - dy + line.baseline;
    if (visible) {
      lines_.push_back({static_cast<int>(line.start), line.height * scale, (baseY + line.ascent) * scale, 0});
    }
    float x = left + dx;
    for (std::size_t i = line.start; i < line.end; ++i) {
      const Unit& u = units[i];
      chars_[i] = {{x * scale, baseY * scale}, u.advance * scale};
      if (!visible) {
        // Units on truncated lines keep their vertices, collapsed and transparent, and are not
        // counted as visible.
        for (int v = 0; v < 4; ++v) point(x * scale, baseY * scale, {0, 0, 0, 0});
        continue;
      }
      ++visibleChars_;
      if (u.kind == Kind::QuadTag) {
        // A quad only reserves room: its texture rectangle is the blank texel, though its area
        // still counts in extents_.
        quad(x * scale, (baseY + u.quadHeight) * scale, (x + u.quadWidth) * scale, baseY * scale,
             {blank.x, blank.y, 0, 0}, u.color, 0);
      } else if (u.kind == Kind::Glyph && u.missing) {
        const GlyphAtlas::Entry& box = atlas.Box();
        // At size 20 the box reaches from 2 to 12 right of the pen and from the baseline up to 14.
        quad((x + 0.1f * u.size) * scale, (baseY + 0.7f * u.size) * scale, (x + 0.6f * u.size) * scale,
             baseY * scale, box.uv, u.color, 0);
      } else if (u.kind == Kind::Glyph && u.cp != '\t') {
        FontFace& face = family.Face(u.style);
        const FontFace::GlyphMetrics& metrics = face.Metrics(u.cp);
        // Rendered at the scaled size, so the entry's offsets and size are already in output
        // pixels and are not scaled again. The reference lasts until the atlas starts over, so it
        // is used up before the next unit asks for a glyph.
        const GlyphAtlas::Entry& glyph = atlas.Glyph(face, metrics.glyphIndex, u.size * scale);
        if (glyph.width > 0) {
          const float x0 = x * scale + static_cast<float>(glyph.left);
          const float y0 = baseY * scale + static_cast<float>(glyph.top);
          // Only an italic style without a face of its own is slanted, by a fifth of the bitmap's
          // height: 20 pixels tall leans 4.
          const float slant = (u.style == FontStyle::Italic || u.style == FontStyle::BoldAndItalic) &&
                                      !family.HasOwnFace(u.style)
                                  ? static_cast<float>(glyph.height) * 0.2f
                                  : 0.0f;
          quad(x0, y0, x0 + static_cast<float>(glyph.width), y0 - static_cast<float>(glyph.height), glyph.uv,
               u.color, slant);
        } else {
          for (int v = 0; v < 4; ++v) point(x * scale, baseY * scale, u.color);
        }
      } else {
        for (int v = 0; v < 4; ++v) point(x * scale, baseY * scale, u.color);
      }
      x += u.advance;
    }
    pen = {x * scale, baseY * scale};
  }
  // The closing quad at the end of the text.
  chars_.back() = {pen, 0};
  for (int v = 0; v < 4; ++v) point(pen.x, pen.y, {0, 0, 0, 0});
  // The bounds start inverted, so minX <= maxX holds only once a quad has been written; otherwise
  // the extents are an empty rectangle at the pen.
  extents_ = minX <= maxX ? Rect::MinMax(minX, minY, maxX, maxY) : Rect{pen.x, pen.y, 0, 0};
  return true;
}

// With wrapping off, lines end only at newlines and the widest one counts. The plain font size is
// measured, not the best-fit size.
float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
  if (!settings.font) return 0;
  TextGenerationSettings unwrapped = settings;
  unwrapped.horizontalOverflow = HorizontalWrapMode::Overflow;
  unwrapped.resizeTextForBestFit = false;
  Layout(text, unwrapped, settings.fontSize, false);
  return laidWidth_ * settings.scaleFactor;
}

// Lines wrap at the width in the settings when wrapping is on, and the height covers all of them,
// including those truncation would hide.
float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
  if (!settings.font) return 0;
  TextGenerationSettings overflowing = settings;
  overflowing.verticalOverflow = VerticalWrapMode::Overflow;
  overflowing.resizeTextForBestFit = false;
  Layout(text, overflowing, settings.fontSize, false);
  return laidHeight_ * settings.scaleFactor;
}

}  // namespace engine::UI
