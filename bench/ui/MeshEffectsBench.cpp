// Rebuilding 1,000 texts of 40 characters with the one-pass outline-and-shadow effect and with a
// three-key per-character gradient, against the same texts with the toolkit's outline, in the same
// run (their layout cached: each rebuild is the mesh copy, the effect and the frame's layout pass).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Shadow.h"
#include "platform/engine/ui/text/Text.h"
#include "ui/effects/OrvaneOutlineShadowEffect.h"
#include "ui/effects/OrvaneTextGradientColorScript.h"
#include "ui/UIComponentTypes.h"

namespace {

constexpr int kTexts = 1000;

// The fixed part takes 37 characters, so table 7 gives 38 and two exclamation marks, and table 999
// gives exactly 40. Numbers below 1,000 are therefore only padded; a four-digit one would lose its
// last letter.
std::string Line(int i) {
  std::string text = "Table " + std::to_string(i) + " raises the pot to 25,000 coins";
  text.resize(40, '!');
  return text;
}

// Effect has to be named by the caller, while Setup is deduced from the lambda. The lambda gets
// each new effect once, before the first frame, so its cost stays out of the timing.
template <class Effect, class Setup>
void RebuildTexts(benchmark::State& state, Setup setup) {
  club::RegisterUIComponentTypes();
  engine::Console::SetEcho(false);
  engine::Player player;
  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::UI::Canvas>();
  std::vector<engine::UI::Text*> texts;
  for (int i = 0; i < kTexts; ++i) {
    engine::GameObject* object = engine::GameObject::Create("Line", canvas->GetGameObject());
    object->AddComponent<engine::RectTransform>()->SetSizeDelta({900, 40});
    auto* text = object->AddComponent<engine::UI::Text>();
    text->SetFontSize(18);
    text->SetText(Line(i));
    setup(*object->AddComponent<Effect>());
    texts.push_back(text);
  }
  player.Tick();
  for (auto _ : state) {
    // The marks are renewed in each iteration, since the forced update that follows is meant to
    // rebuild all the texts again.
    for (engine::UI::Text* text : texts) text->SetVerticesDirty();
    engine::UI::Canvas::ForceUpdateCanvases();
    benchmark::DoNotOptimize(texts.back()->GetMesh().vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_ToolkitOutlineBaseline(benchmark::State& state) {
  // The empty setup leaves the outline at its default settings, as the next benchmark does with
  // its effect.
  RebuildTexts<engine::UI::Outline>(state, [](engine::UI::Outline&) {});
}
BENCHMARK(BM_ToolkitOutlineBaseline)->Unit(benchmark::kMillisecond);

void BM_OutlineShadowEffect(benchmark::State& state) {
  RebuildTexts<club::OrvaneOutlineShadowEffect>(state, [](club::OrvaneOutlineShadowEffect&) {});
}
BENCHMARK(BM_OutlineShadowEffect)->Unit(benchmark::kMillisecond);

void BM_ThreeKeyTextGradient(benchmark::State& state) {
  RebuildTexts<TessorLua::UI::Extension::OrvaneTextGradientColorScript>(
      state, [](TessorLua::UI::Extension::OrvaneTextGradientColorScript& effect) {
        // Red at 0, yellow at 0.5 and blue at 1; the second list is left empty.
        effect.gradientColor.SetKeys({{{1, 0, 0, 1}, 0}, {{1, 1, 0, 1}, 0.5f}, {{0, 0, 1, 1}, 1}}, {});
      });
}
BENCHMARK(BM_ThreeKeyTextGradient)->Unit(benchmark::kMillisecond);

}  // namespace
