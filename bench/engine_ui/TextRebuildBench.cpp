// One frame's rebuild of 1,000 text widgets of 40 characters each (every text changed, so every
// mesh is laid out again through the generator and the vertex helper), against a plain loop that
// only looks up the unhinted advance of the same 40,000 characters and sums them. The difference
// is the cost of line breaking, alignment, quads and the frame's layout pass around them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/text/FontFace.h"
#include "platform/engine/ui/text/Text.h"

namespace {

constexpr int kTexts = 1000;
constexpr int kLength = 40;

std::string TextFor(int i, int frame) {
  std::string text =
      "Player " + std::to_string(i) + " won " + std::to_string(frame * 7 + i) + " chips at table ";
  while (text.size() < kLength) text += static_cast<char>('a' + (i + text.size()) % 26);
  text.resize(kLength);
  return text;
}

void BM_RebuildTexts(benchmark::State& state) {
  engine::Player player;
  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::UI::Canvas>();
  std::vector<engine::UI::Text*> texts;
  for (int i = 0; i < kTexts; ++i) {
    engine::GameObject* object = engine::GameObject::Create("Text", canvas->GetGameObject());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({320, 40});
    auto* text = object->AddComponent<engine::UI::Text>();
    text->SetFontSize(18);
    text->SetAlignment(engine::UI::TextAnchor::MiddleLeft);
    texts.push_back(text);
  }
  int frame = 0;
  player.Tick();  // glyphs rendered into the atlas once
  for (auto _ : state) {
    state.PauseTiming();
    ++frame;
    for (int i = 0; i < kTexts; ++i) texts[static_cast<std::size_t>(i)]->SetText(TextFor(i, frame));
    state.ResumeTiming();
    player.Tick();
    benchmark::DoNotOptimize(texts.back()->GetMesh().vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * kTexts * kLength);
}
BENCHMARK(BM_RebuildTexts)->Unit(benchmark::kMillisecond);

void BM_AdvanceLookups(benchmark::State& state) {
  std::shared_ptr<engine::UI::FontFamily> font = engine::UI::FontFamily::Default();
  std::vector<std::string> strings;
  for (int i = 0; i < kTexts; ++i) strings.push_back(TextFor(i, 1));
  for (auto _ : state) {
    float total = 0;
    for (const std::string& s : strings) {
      for (char c : s) {
        float advance = 0;
        font->GetCharacterAdvance(static_cast<unsigned char>(c), 18, engine::UI::FontStyle::Normal, advance);
        total += advance;
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kTexts * kLength);
}
BENCHMARK(BM_AdvanceLookups)->Unit(benchmark::kMillisecond);

}  // namespace
