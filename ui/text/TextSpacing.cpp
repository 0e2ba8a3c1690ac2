/*
 * Shifts the quads of a finished text mesh sideways. Apply reads the mesh as a stream of six
 * vertices per quad, cuts it into lines by counting units of the text, moves each vertex by
 * spacing times a step number k, and writes it back to the helper, which holds four vertices per
 * quad. Only line feeds end a line here, not wrapping.
 */
#include "ui/text/TextSpacing.h"

#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Regex.h"
#include "platform/engine/ui/text/Text.h"

namespace club {

namespace {

// A line's range in the six-per-quad stream, both ends included. Zero characters put the end one
// before the start, so the vertex loop skips the line and the next start still comes out right.
struct Line {
  int StartVertexIndex = 0;
  int EndVertexIndex = 0;
  int VertexCount = 0;
  Line(int start, int characters)
      : StartVertexIndex(start), EndVertexIndex(start + 6 * characters - 1), VertexCount(6 * characters) {}
};

}  // namespace

void TextSpacing::ModifyMesh(engine::UI::VertexHelper& helper) {
  Apply(*this, Spacing, helper);
}

void TextSpacing::Apply(engine::UI::BaseMeshEffect& owner, float spacing, engine::UI::VertexHelper& helper) {
  if (!owner.IsActiveAndEnabled() || helper.GetCurrentVertCount() == 0) return;
  const auto* text = owner.GetComponent<engine::UI::Text>();
  if (text == nullptr) {
    engine::Console::LogWarning("Missing Text component", &owner);
    return;
  }
  // Alignments are numbered row by row, three columns each, so the remainder is the column: 5
  // gives 2, the right one.
  const int column = static_cast<int>(text->GetAlignment()) % 3;
  const HorizontalAligmentType alignment = column == 0   ? HorizontalAligmentType::Left
                                           : column == 1 ? HorizontalAligmentType::Center
                                                         : HorizontalAligmentType::Right;
  std::vector<engine::UI::UIVertex> stream;
  helper.GetUIVertexStream(stream);
  // One line per line feed; every line but the last also holds its line feed's quad.
  const std::string& content = text->GetText();
  std::vector<int> lengths;
  std::size_t from = 0;
  while (true) {
    const std::size_t feed = content.find('\n', from);
    const std::string_view part = std::string_view(content).substr(from, feed == std::string::npos ? std::string::npos : feed - from);
    // Counted in UTF-16 units to match the quads; a byte count would push every line after a
    // non-ASCII character off its vertices.
    lengths.push_back(engine::Regex::Utf16Length(part));
    if (feed == std::string::npos) break;
    from = feed + 1;
  }
  std::vector<Line> lines;
  lines.reserve(lengths.size());
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const int start = i == 0 ? 0 : lines.back().EndVertexIndex + 1;
    const bool last = i + 1 == lengths.size();
    // For "ab\ncd" the first line takes 3 quads, vertices 0 to 17, and the second takes 2,
    // vertices 18 to 29.
    lines.emplace_back(start, lengths[i] + (i == 0 || !last ? 1 : 0));
  }
  const int count = static_cast<int>(stream.size());
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    const int start = line.StartVertexIndex;
    // The extra 6 on the last line makes up for its missing line feed: both lines of "ab\ncd" get
    // 17, and 17 / 6 is 2 characters.
    const int charCount = line.EndVertexIndex - start + (li + 1 == lines.size() ? 6 : 0);
    for (int j = start; j <= line.EndVertexIndex; ++j) {
      // The mesh may hold fewer vertices than the text's length implies.
      if (j < 0 || j >= count) continue;
      float k = 0;
      switch (alignment) {
        case HorizontalAligmentType::Left:
          k = static_cast<float>((j - start) / 6);
          break;
        case HorizontalAligmentType::Right:
          // In the second line of "ab\ncd", "c" gets -1 and "d" gets 0, so the right edge stays
          // put.
          k = static_cast<float>((j - charCount - start) / 6 + 1);
          break;
        case HorizontalAligmentType::Center:
          // The same line gets -0.5 and 0.5 here; three letters would get -1, 0 and 1.
          k = static_cast<float>((j - start) / 6 - charCount / 12) + ((charCount / 6) % 2 == 0 ? 0.5f : 0.0f);
          break;
      }
      engine::UI::UIVertex& vertex = stream[static_cast<std::size_t>(j)];
      vertex.position.x += spacing * k;
      const int corner = j % 6;
      // Stream corners 0, 1, 2 and 4 are the quad's four vertices; 3 and 5 repeat corners 2 and 0
      // and need no write.
      if (corner <= 2) helper.SetUIVertex(vertex, (j / 6) * 4 + corner);
      if (corner == 4) helper.SetUIVertex(vertex, (j / 6) * 4 + 3);
    }
  }
}

}  // namespace club
