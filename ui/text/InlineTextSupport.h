#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/Rect.h"
#include "platform/engine/Regex.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/ui/VertexHelper.h"
#include "ui/text/SpriteTextRecords.h"

namespace engine {
class Mesh;
namespace UI {
class PointerEventData;
class Text;
class TextGenerator;
struct TextGenerationSettings;
}  // namespace UI
}  // namespace engine

namespace club {

class SpriteAsset;
struct SpriteAtlasEntry;

// The steps the inline-picture and link texts share. Every position is a UTF-16 unit of the
// processed text (the unit the text generator gives four vertices).
namespace inline_text {

// How a link box begins a new line: at any vertex left of the box (`Any`), or only at the first
// vertex of a character at or left of the box's left edge, walking from the second vertex on.
enum class LineBreakRule { Any, CharacterStart };

// The patterns of the markup ("." also matches a line break).
const engine::Regex& QuadPattern();
const engine::Regex& LinkPattern();
const engine::Regex& ColorLinkPattern();

// A decimal number written with "." (no sign, no exponent, no "%"); false when it does not read.
bool ParseDecimal(std::string_view text, float& value);

// Replaces each link match by its opening tag, the link words and "</color>", and records the
// link's vertex range (4 × L .. 4 × (L + words) − 1, L the units written before the words).
// `textGroup` is the group of the words; `opening` gives the tag for a match.
std::string BuildLinks(std::string_view text, const engine::Regex& pattern, std::size_t textGroup,
                       const std::function<std::string(const engine::RegexMatch&)>& opening,
                       std::vector<LinkRecord>& links);

// One frame per atlas entry whose name contains the tag's name, in atlas order, per recognised
// quad tag; tags without such an entry, or whose size or width does not read, are left out.
// `square`: the size is (size × width) both ways, else (size × width, size).
std::vector<std::vector<SpriteTagInfo>> ParseQuadTags(std::string_view processed, const SpriteAsset* atlas,
                                                      bool square);

// The entry named exactly so (the last of several), else the first entry; null for an empty atlas.
const SpriteAtlasEntry* FindEntryByName(const SpriteAsset& atlas, std::string_view name);
const SpriteAtlasEntry* FindEntryByID(const SpriteAsset& atlas, int id);
// The quad of a picture at its bottom-left corner, with the entry's texture coordinates (zero for
// a missing entry or an atlas without a texture).
SpriteMeshInfo MakeSpriteMesh(engine::Vector3 textpos, engine::Vector2 size, const SpriteAsset* atlas,
                              const SpriteAtlasEntry* entry);
// Every quad's vertices and uv; triangles per quad q: 4q, 4q+1, 4q+2, 4q+1, 4q, 4q+3.
void FillSpriteMesh(const std::vector<SpriteMeshInfo>& quads, engine::Mesh& mesh);

// The text's own glyph quads from the generator into the buffer: the closing quad left out, the
// placeholder vertices of every tag (first frame) given blank texture coordinates, positions
// divided by the pixels per unit and moved by the snapping offset (when not zero).
void EmitGlyphs(const engine::UI::TextGenerator& generator, const std::vector<const SpriteTagInfo*>& tags,
                float pixelsPerUnit, engine::Vector2 snapOffset, engine::UI::VertexHelper& buffer);
// Lays the processed text out with the text's cached generator under its settings for its
// rectangle, then emits the glyphs as above (snapped when asked); false, and an empty buffer,
// without a font.
bool LayOutGlyphs(engine::UI::Text& text, std::string_view processed, const std::vector<const SpriteTagInfo*>& tags,
                  bool snap, engine::UI::VertexHelper& buffer, engine::UI::TextGenerationSettings& settings);
// The link boxes over the glyphs in the buffer, then their underlines.
void AddLinks(std::vector<LinkRecord>& links, const engine::UI::Text& text,
              const engine::UI::TextGenerationSettings& settings, LineBreakRule rule, float direction,
              engine::UI::VertexHelper& buffer);
// Where the alignment's corner of the rectangle lands after pixel snapping, minus where it was.
engine::Vector2 SnapOffset(const engine::UI::Text& text);

void ComputeLinkBoxes(std::vector<LinkRecord>& links, const engine::UI::VertexHelper& buffer, LineBreakRule rule);
// One opaque blue band per box, 0.2 × font size high, above (`direction` 1) or below (−1) the box's
// bottom edge, made from the vertices of a laid-out "_".
void AddUnderlines(const std::vector<LinkRecord>& links, const engine::UI::Text& text,
                   const engine::UI::TextGenerationSettings& settings, int vertexCount, float direction,
                   engine::UI::VertexHelper& buffer);
void AddUnderlineQuad(engine::UI::VertexHelper& buffer, const engine::UI::UIVertex (&underscore)[4],
                      engine::Vector3 from, engine::Vector3 to, float height);

// The link whose box holds the click (xMin ≤ x < xMax, yMin ≤ y < yMax), first link and box first.
const LinkRecord* HitLink(const std::vector<LinkRecord>& links, const engine::UI::Text& text,
                          const engine::UI::PointerEventData& data);

}  // namespace inline_text
}  // namespace club
