/*
 * Shared steps for texts with inline links and pictures: parsing markup, emitting glyph quads,
 * building picture meshes, and boxing, underlining and hit-testing links. BuildLinks rewrites the
 * source string and records vertex ranges, and ParseQuadTags then reads picture tags from the
 * result. LayOutGlyphs fills the vertex buffer from that same string, after which AddLinks turns
 * the ranges into boxes and underlines, and HitLink tests a pointer against those boxes. The
 * stages rely on four vertices per UTF-16 unit of the processed string, so a range is valid only
 * for the string it was computed from.
 */
#include "ui/text/InlineTextSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/Regex.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/EventData.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/text/TextGenerator.h"
#include "ui/text/SpriteAsset.h"

namespace club::inline_text {

using engine::Vector2;
using engine::Vector3;
using engine::UI::UIVertex;

// The pattern lets size and width end in a percent sign, but ParseDecimal refuses it, so a tag
// with size=24% matches and is then skipped. Attributes must come in this order, with single
// spaces.
const engine::Regex& QuadPattern() {
  static const engine::Regex pattern("<quad name=(.+?) size=(\\d*\\.?\\d+%?) width=(\\d*\\.?\\d+%?) />",
                                     engine::Regex::Singleline);
  return pattern;
}

// Group 1 is the target and group 2 the words, matched lazily so that a link ends at the first
// closing tag. The target cannot contain spaces, so a link with a color attribute does not match
// here.
const engine::Regex& LinkPattern() {
  static const engine::Regex pattern("<a href=([^>\\n\\s]+)>(.*?)(</a>)", engine::Regex::Singleline);
  return pattern;
}

// The colour code is group 2, which moves the words to group 3; callers pass that number to
// BuildLinks.
const engine::Regex& ColorLinkPattern() {
  static const engine::Regex pattern("<a href=([^>\\n\\s]+) color=(\\d*\\.?\\d+%?)>(.*?)(</a>)",
                                     engine::Regex::Singleline);
  return pattern;
}

// Accepts digits and dots only, so signs, exponents and percent signs fail. ".5" gives 0.5;
// "1.2.3" fails because parsing stops at the second dot. Use value only when the result is true,
// as it may have been written before a failure.
bool ParseDecimal(std::string_view text, float& value) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c != '.' && (c < '0' || c > '9')) return false;
  }
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

// Replaces each link with its opening tag, words and "</color>", and records the words' vertex
// range. For "Hi <a href=x>me</a>" with "<color=blue>", 3 + 12 units come before "me", so
// firstVertex is 60 and lastVertex is 4 * 17 - 1 = 67.
std::string BuildLinks(std::string_view text, const engine::Regex& pattern, std::size_t textGroup,
                       const std::function<std::string(const engine::RegexMatch&)>& opening,
                       std::vector<LinkRecord>& links) {
  links.clear();
  std::string built;
  built.reserve(text.size() + 32);
  // Position in built, in UTF-16 units; copied is a byte offset into text. The two differ as soon
  // as the text holds non-ASCII characters, so they must not be mixed.
  int units = 0;
  std::size_t copied = 0;
  for (const engine::RegexMatch& match : pattern.Matches(text)) {
    const engine::RegexGroup& whole = match.Group(0);
    const std::string_view before = text.substr(copied, whole.byteIndex - copied);
    built.append(before);
    units += engine::Regex::Utf16Length(before);
    const std::string tag = opening(match);
    built += tag;
    units += engine::Regex::Utf16Length(tag);
    const engine::RegexGroup& words = match.Group(textGroup);
    LinkRecord link;
    link.firstVertex = 4 * units;
    link.lastVertex = 4 * (units + words.length) - 1;
    link.href = match.Group(1).value;
    links.push_back(std::move(link));
    built += words.value;
    units += words.length;
    built += "</color>";
    // The length of "</color>"; change both together or later links shift.
    units += 8;
    copied = whole.byteIndex + whole.byteLength;
  }
  built.append(text.substr(copied));
  return built;
}

// Collects as frames, in atlas order, the entries whose name contains the tag's name: "smile"
// picks up "smile_0" and "smile_1". A tag with no matching entry is left out, so no returned list
// is empty. Size 24 and width 1.5 give 36 by 24, or 36 by 36 when square.
std::vector<std::vector<SpriteTagInfo>> ParseQuadTags(std::string_view processed, const SpriteAsset* atlas,
                                                      bool square) {
  std::vector<std::vector<SpriteTagInfo>> tags;
  if (atlas == nullptr) return tags;
  for (const engine::RegexMatch& match : QuadPattern().Matches(processed)) {
    const std::string& name = match.Group(1).value;
    float size = 0;
    float width = 0;
    if (!ParseDecimal(match.Group(2).value, size) || !ParseDecimal(match.Group(3).value, width)) continue;
    const float across = size * width;
    // Two finite factors can still overflow to infinity when multiplied.
    if (!std::isfinite(across)) continue;
    std::vector<SpriteTagInfo> frames;
    for (const SpriteAtlasEntry& entry : atlas->listSpriteInfor) {
      if (entry.name.find(name) == std::string::npos) continue;
      frames.push_back({entry.name, match.Index(), {across, square ? across : size}, match.Length()});
    }
    if (!frames.empty()) tags.push_back(std::move(frames));
  }
  return tags;
}

// Among duplicate names the last entry wins, and an unknown name falls back to the first entry, so
// null means an empty atlas. The pointer refers into the atlas list and lasts only as long as that
// list is unchanged.
const SpriteAtlasEntry* FindEntryByName(const SpriteAsset& atlas, std::string_view name) {
  const SpriteAtlasEntry* found = nullptr;
  for (const SpriteAtlasEntry& entry : atlas.listSpriteInfor) {
    if (entry.name == name) found = &entry;
  }
  if (found == nullptr && !atlas.listSpriteInfor.empty()) found = &atlas.listSpriteInfor.front();
  return found;
}

// Same rules as FindEntryByName: last duplicate, then first entry, then null.
const SpriteAtlasEntry* FindEntryByID(const SpriteAsset& atlas, int id) {
  const SpriteAtlasEntry* found = nullptr;
  for (const SpriteAtlasEntry& entry : atlas.listSpriteInfor) {
    if (entry.ID == id) found = &entry;
  }
  if (found == nullptr && !atlas.listSpriteInfor.empty()) found = &atlas.listSpriteInfor.front();
  return found;
}

SpriteMeshInfo MakeSpriteMesh(Vector3 textpos, Vector2 size, const SpriteAsset* atlas,
                              const SpriteAtlasEntry* entry) {
  SpriteMeshInfo info;
  info.textpos = textpos;
  // Corner order is lower left, upper right, lower right, upper left; the uv list and the
  // triangles in FillSpriteMesh depend on it.
  info.vertices = {textpos, textpos + Vector3(size.x, size.y, 0), textpos + Vector3(size.x, 0, 0),
                   textpos + Vector3(0, size.y, 0)};
  const engine::Texture2D* texture =
      atlas != nullptr && engine::IsAlive(atlas->texSource) ? atlas->texSource.get() : nullptr;
  const float w = texture != nullptr ? static_cast<float>(texture->GetWidth()) : 0;
  const float h = texture != nullptr ? static_cast<float>(texture->GetHeight()) : 0;
  // Guards the divisions by the texture size; otherwise uv keeps its initial value. A rect at x =
  // 64, 32 wide, on a 256 wide texture spans u from 0.25 to 0.375.
  if (entry != nullptr && w > 0 && h > 0) {
    const engine::Rect& r = entry->rect;
    info.uv = {Vector2(r.x / w, r.y / h), Vector2((r.x + r.width) / w, (r.y + r.height) / h),
               Vector2((r.x + r.width) / w, r.y / h), Vector2(r.x / w, (r.y + r.height) / h)};
  }
  return info;
}

void FillSpriteMesh(const std::vector<SpriteMeshInfo>& quads, engine::Mesh& mesh) {
  mesh.Clear();
  mesh.vertices.reserve(quads.size() * 4);
  mesh.uv.reserve(quads.size() * 4);
  mesh.triangles.reserve(quads.size() * 6);
  int q = 0;
  for (const SpriteMeshInfo& quad : quads) {
    mesh.vertices.insert(mesh.vertices.end(), quad.vertices.begin(), quad.vertices.end());
    mesh.uv.insert(mesh.uv.end(), quad.uv.begin(), quad.uv.end());
    const int base = 4 * q;
    // Two triangles sharing the diagonal between corners 0 and 1. The second quad gets 4, 5, 6 and
    // 5, 4, 7.
    mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2, base + 1, base, base + 3});
    ++q;
  }
}

void EmitGlyphs(const engine::UI::TextGenerator& generator, const std::vector<const SpriteTagInfo*>& tags,
                float pixelsPerUnit, Vector2 snapOffset, engine::UI::VertexHelper& buffer) {
  buffer.Clear();
  const std::vector<UIVertex>& verts = generator.GetVerts();
  // The generator's last four vertices are left out, so 24 give 20; the clamp covers an empty
  // result.
  const int count = std::max(0, static_cast<int>(verts.size()) - 4);
  std::vector<char> blank(static_cast<std::size_t>(count), 0);
  for (const SpriteTagInfo* tag : tags) {
    // A tag at index 3 with length 2 blanks vertices 12 to 19. The end is limited to count because
    // layout may yield fewer vertices than the string has characters.
    const long long from = 4LL * tag->index;
    const long long to = std::min<long long>(4LL * (static_cast<long long>(tag->index) + tag->Length), count);
    for (long long i = std::max(0LL, from); i < to; ++i) blank[static_cast<std::size_t>(i)] = 1;
  }
  const float unitsPerPixel = pixelsPerUnit > 0 ? 1.0f / pixelsPerUnit : 1.0f;
  // Compares the squared length, so offsets shorter than about 0.00001 are ignored.
  const bool shifted = snapOffset.x * snapOffset.x + snapOffset.y * snapOffset.y >= 9.99999944e-11f;
  UIVertex quad[4];
  for (int i = 0; i < count; ++i) {
    UIVertex& v = quad[i & 3];
    v = verts[static_cast<std::size_t>(i)];
    // Tag characters keep their quads, so vertex numbers still match the string, but with all uvs
    // at one point they show no glyph.
    if (blank[static_cast<std::size_t>(i)] != 0) v.uv0 = engine::Vector4(0, 0, 0, 0);
    v.position = v.position * unitsPerPixel;
    if (shifted) {
      v.position.x += snapOffset.x;
      v.position.y += snapOffset.y;
    }
    if ((i & 3) == 3) buffer.AddUIVertexQuad(quad);
  }
}

bool LayOutGlyphs(engine::UI::Text& text, std::string_view processed, const std::vector<const SpriteTagInfo*>& tags,
                  bool snap, engine::UI::VertexHelper& buffer, engine::UI::TextGenerationSettings& settings) {
  // Cleared before the font check so that a false return leaves an empty mesh; settings is filled
  // only on success.
  buffer.Clear();
  if (!text.GetUsedFont()) return false;
  settings = text.GetGenerationSettings(text.GetPixelAdjustedRect().Size());
  engine::UI::TextGenerator& generator = text.GetCachedTextGenerator();
  generator.PopulateWithErrors(processed, settings);
  EmitGlyphs(generator, tags, settings.scaleFactor, snap ? SnapOffset(text) : Vector2(0, 0), buffer);
  return true;
}

void AddLinks(std::vector<LinkRecord>& links, const engine::UI::Text& text,
              const engine::UI::TextGenerationSettings& settings, LineBreakRule rule, float direction,
              engine::UI::VertexHelper& buffer) {
  // Counted before underlines are appended, so that AddUnderlines checks link ranges against glyph
  // vertices alone.
  const int count = buffer.GetCurrentVertCount();
  ComputeLinkBoxes(links, buffer, rule);
  AddUnderlines(links, text, settings, count, direction, buffer);
}

// Returns the shift that puts one corner of the rect on a pixel: the right edge for pivot x = 1,
// otherwise the left; the bottom for pivot y = 0, otherwise the top.
Vector2 SnapOffset(const engine::UI::Text& text) {
  const engine::Rect rect = text.GetPixelAdjustedRect();
  const Vector2 pivot = engine::UI::Text::GetTextAnchorPivot(text.GetAlignment());
  const Vector2 corner(pivot.x == 1 ? rect.XMax() : rect.XMin(), pivot.y == 0 ? rect.YMin() : rect.YMax());
  return text.PixelAdjustPoint(corner) - corner;
}

void ComputeLinkBoxes(std::vector<LinkRecord>& links, const engine::UI::VertexHelper& buffer, LineBreakRule rule) {
  const std::vector<UIVertex>& verts = buffer.Vertices();
  const int count = static_cast<int>(verts.size());
  for (LinkRecord& link : links) {
    link.boxes.clear();
    // A link beyond the laid-out vertices gets no box, so it is neither underlined nor clickable.
    if (link.firstVertex < 0 || link.firstVertex >= count) continue;
    Vector2 min = verts[static_cast<std::size_t>(link.firstVertex)].position.XY();
    Vector2 max = min;
    // The other rule starts one vertex later: the first is a multiple of 4 and equals min.x, so it
    // would count as a new line at once.
    const int start = rule == LineBreakRule::Any ? link.firstVertex : link.firstVertex + 1;
    for (int i = start; i < link.lastVertex && i < count; ++i) {
      const Vector2 p = verts[static_cast<std::size_t>(i)].position.XY();
      // A step back to the left means the text wrapped. If the box starts at x = 10 and a vertex
      // lies at x = 0, the box is closed and a new one begins at that vertex.
      const bool newLine = rule == LineBreakRule::Any ? p.x < min.x : (i % 4 == 0 && p.x <= min.x);
      if (newLine) {
        link.boxes.push_back(engine::Rect::MinMax(min.x, min.y, max.x, max.y));
        min = max = p;
      } else {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
      }
    }
    link.boxes.push_back(engine::Rect::MinMax(min.x, min.y, max.x, max.y));
  }
}

// Stretches the underscore glyph between two points, keeping its uvs and replacing its colour with
// blue. A positive height grows upwards from the line, a negative one downwards.
void AddUnderlineQuad(engine::UI::VertexHelper& buffer, const UIVertex (&underscore)[4], Vector3 from, Vector3 to,
                      float height) {
  UIVertex quad[4] = {underscore[0], underscore[1], underscore[2], underscore[3]};
  for (UIVertex& v : quad) v.color = {0, 0, 255, 255};
  quad[0].position = from;
  quad[1].position = to;
  quad[2].position = to + Vector3(0, height, 0);
  quad[3].position = from + Vector3(0, height, 0);
  buffer.AddUIVertexQuad(quad);
}

void AddUnderlines(const std::vector<LinkRecord>& links, const engine::UI::Text& text,
                   const engine::UI::TextGenerationSettings& settings, int vertexCount, float direction,
                   engine::UI::VertexHelper& buffer) {
  const bool any = std::any_of(links.begin(), links.end(), [vertexCount](const LinkRecord& link) {
    return link.firstVertex >= 0 && link.firstVertex < vertexCount && !link.boxes.empty();
  });
  if (!any) return;
  // A separate generator, because the text's cached one still holds the layout of the real string.
  engine::UI::TextGenerator generator;
  generator.Populate("_", settings);
  if (generator.GetVertexCount() < 4) return;
  const std::vector<UIVertex>& verts = generator.GetVerts();
  const UIVertex underscore[4] = {verts[0], verts[1], verts[2], verts[3]};
  // Font size 20 gives a height of 4; a direction of -1 turns it to -4.
  const float height = 0.2f * static_cast<float>(text.GetFontSize()) * direction;
  for (const LinkRecord& link : links) {
    if (link.firstVertex < 0 || link.firstVertex >= vertexCount) continue;
    for (const engine::Rect& box : link.boxes) {
      AddUnderlineQuad(buffer, underscore, {box.XMin(), box.YMin(), 0}, {box.XMin() + box.width, box.YMin(), 0},
                       height);
    }
  }
}

// Returns the first link in list order with a box under the pointer, or null. The pointer refers
// into links and dies when BuildLinks refills the list.
const LinkRecord* HitLink(const std::vector<LinkRecord>& links, const engine::UI::Text& text,
                          const engine::UI::PointerEventData& data) {
  const engine::RectTransform* rect = text.GetRectTransform();
  if (rect == nullptr) return nullptr;
  Vector2 local;
  if (!engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, data.position,
                                                                             data.GetPressEventCamera(), local)) {
    return nullptr;
  }
  for (const LinkRecord& link : links) {
    for (const engine::Rect& box : link.boxes) {
      // Left and bottom edges count as inside, right and top do not, so a point on the border of
      // two touching boxes belongs to one of them.
      if (box.XMin() <= local.x && local.x < box.XMax() && box.YMin() <= local.y && local.y < box.YMax()) {
        return &link;
      }
    }
  }
  return nullptr;
}

}  // namespace club::inline_text
