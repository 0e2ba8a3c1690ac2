/*
 * Reveals a text by showing a mask of the same layout, spaces for the hidden units and tags in
 * place, and copying real units into it over time. Play captures the text and builds the mask,
 * Update drives Step, and Step pushes the finish event once no positions are left. Finish, reached
 * through that event, puts the captured text back and raises myEvent. m_mask, m_fullUnits and
 * m_visiblePositions share the same UTF-16 indexes.
 */
#include "ui/text/TypewriterText.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/events/ClientEventManager.h"
#include "core/log/DebugLog.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/ui/text/Text.h"

namespace club {

using TessorEngine::ClientEvents::ClientEvent;
using TessorEngine::ClientEvents::ClientEventManager;

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void TypewriterText::Awake() {
  m_target = GetComponent<engine::UI::Text>();
  // Zero and negative rates become 1 as well.
  if (charsPerSecond < 2) charsPerSecond = 1;
  // Keeps a second Awake from registering the handlers twice.
  if (m_listening) return;
  if (ClientEventManager* events = ClientEventManager::Instance()) {
    events->AddListener(kPlayEvent, ClientEventManager::EventDelegate(this, &TypewriterText::Play));
    events->AddListener(kFinishEvent, ClientEventManager::EventDelegate(this, &TypewriterText::Finish));
    m_listening = true;
  }
}

void TypewriterText::OnDestroy() {
  // The released check comes before Instance(), so a manager that is already gone is not asked for
  // during shutdown.
  if (!m_listening || ClientEventManager::IsReleased()) return;
  m_listening = false;
  if (ClientEventManager* events = ClientEventManager::Instance()) {
    events->RemoveListener(kPlayEvent, ClientEventManager::EventDelegate(this, &TypewriterText::Play));
    events->RemoveListener(kFinishEvent, ClientEventManager::EventDelegate(this, &TypewriterText::Finish));
  }
}

void TypewriterText::OnEnable() {
  m_isPlaying = false;
  // Forgets the earlier capture, so a finish event before the next play cannot put an old text
  // back.
  m_captured = false;
  engine::UI::Text* target = m_target.Get();
  if (target == nullptr) return;
  target->SetEnabled(false);
  // Best fit would choose the font size from the shown text, which changes at every step.
  target->SetResizeTextForBestFit(false);
}

void TypewriterText::Play(ClientEvent& /*event*/) {
  engine::UI::Text* target = m_target.Get();
  if (target == nullptr) return;
  m_secondsPerChar = 1.0f / static_cast<float>(std::max(1, charsPerSecond));
  // Whatever the component holds now becomes the full text, so the new text must be set before the
  // play event arrives.
  m_fullText = target->GetText();
  m_fullUnits = engine::Utf8ToUtf16(m_fullText);
  m_mask = BuildMask(m_fullUnits, m_visiblePositions);
  target->SetText("");
  target->SetEnabled(true);
  m_nextPosition = 0;
  m_timer = 0;
  m_isPlaying = true;
  m_captured = true;
}

void TypewriterText::Finish(ClientEvent& /*event*/) {
  engine::UI::Text* target = m_target.Get();
  if (target == nullptr) return;
  m_isPlaying = false;
  m_timer = 0;
  if (m_captured) target->SetText(m_fullText);
  try {
    // Raised on every finish event, even when nothing was captured. A standard exception from a
    // listener is logged here and does not reach the event's sender.
    myEvent.Invoke();
  } catch (const std::exception& error) {
    engine::Console::Log(error.what());
  }
}

void TypewriterText::PushFinish() {
  if (ClientEventManager* events = ClientEventManager::Instance()) events->PushEvent(kFinishEvent, true, 0, std::nullopt);
}

void TypewriterText::Update() {
  if (!m_isPlaying || m_target == nullptr) return;
  try {
    Step();
  } catch (const std::exception& error) {
    // A failed step still ends in the finish event, which brings the whole text back.
    DebugLog::LogException(error.what());
    PushFinish();
  }
}

void TypewriterText::Step() {
  // At most one character per frame, with leftover time dropped: at 30 frames per second a rate of
  // 60 reveals about 30 characters a second.
  if (m_timer >= m_secondsPerChar) {
    if (m_nextPosition >= 0 && static_cast<std::size_t>(m_nextPosition) < m_visiblePositions.size()) {
      const std::int32_t p = m_visiblePositions[static_cast<std::size_t>(m_nextPosition)];
      if (p < 0 || static_cast<std::size_t>(p) >= m_mask.size() || static_cast<std::size_t>(p) >= m_fullUnits.size()) {
        throw std::out_of_range("typewriter position " + std::to_string(p) + " is past its display text");
      }
      const auto at = static_cast<std::size_t>(p);
      m_mask[at] = m_fullUnits[at];
      ++m_nextPosition;
      // Both halves of a surrogate pair at once.
      if (IsHighSurrogate(m_fullUnits[at]) && at + 1 < m_fullUnits.size() && IsLowSurrogate(m_fullUnits[at + 1]) &&
          static_cast<std::size_t>(m_nextPosition) < m_visiblePositions.size() &&
          m_visiblePositions[static_cast<std::size_t>(m_nextPosition)] == p + 1 && at + 1 < m_mask.size()) {
        m_mask[at + 1] = m_fullUnits[at + 1];
        ++m_nextPosition;
      }
      m_target->SetText(engine::Utf16ToUtf8(m_mask));
    } else {
      // Reached one interval after the last character: "Hi" at 2 per second shows "H" at about 0.5
      // s, "i" at 1 s and finishes at 1.5 s. Without any positions the first step lands here. The
      // timer reset below spaces out repeated pushes while m_isPlaying is still set.
      PushFinish();
    }
    m_timer = 0;
  }
  m_timer += engine::Time::GetDeltaTime();
}

void TypewriterText::CollectIndices(std::vector<std::int32_t>& list, const std::u16string& text, char16_t character,
                                    std::size_t start) {
  std::size_t at = text.find(character, start);
  while (at != std::u16string::npos) {
    list.push_back(static_cast<std::int32_t>(at));
    at = text.find(character, at + 1);
  }
}

std::u16string TypewriterText::BuildMask(const std::u16string& text, std::vector<std::int32_t>& positions) {
  positions.clear();
  std::vector<std::int32_t> opens;
  std::vector<std::int32_t> closes;
  CollectIndices(opens, text, u'<', 0);
  CollectIndices(closes, text, u'>', 0);
  const std::size_t n = text.size();
  // Tags cannot be paired, so "a < b" gives five spaces and no positions; the text stays blank for
  // one interval and then appears whole.
  if (opens.size() != closes.size()) return std::u16string(n, u' ');
  std::u16string mask;
  mask.reserve(n);
  std::size_t k = 0;
  bool inTag = false;
  // For "Hi<b>!</b>" the positions are 0, 1 and 5, and the mask is two spaces, "<b>", a space and
  // "</b>". k is the tag being looked for or copied; once it passes the last tag, the rest is
  // plain text.
  for (std::size_t i = 0; i < n; ++i) {
    const auto index = static_cast<std::int32_t>(i);
    if (k >= opens.size()) {
      mask.push_back(u' ');
      positions.push_back(index);
    } else if (inTag) {
      // A unit past the closing bracket, possible when ">" comes before "<", is dropped. k and
      // inTag then stay as they are, so all later units are dropped too, and the mask is a shorter
      // prefix whose indexes still match the text.
      if (index <= closes[k]) {
        mask.push_back(text[i]);
        if (index == closes[k]) {
          ++k;
          inTag = false;
        }
      }
    } else if (index < opens[k]) {
      mask.push_back(u' ');
      positions.push_back(index);
      // The next unit is the opening bracket, so it is copied as part of the tag.
      if (index == opens[k] - 1) inTag = true;
    } else if (index == opens[k]) {
      mask.push_back(text[i]);
      inTag = true;
    } else {
      inTag = false;
    }
  }
  return mask;
}

void TypewriterText::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  // After Awake this is the corrected rate, at least 1.
  fields["charsPerSecond"] = charsPerSecond;
  fields["playing"] = m_isPlaying;
}

}  // namespace club
