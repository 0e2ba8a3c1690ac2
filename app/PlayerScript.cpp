/*
 * Plays a script of presses, drags, a scroll, link clicks and screenshots against the running
 * scenes and records what happened. The constructor turns the option strings into records and
 * registers OnFrame for the LateUpdate phase; OnFrame then moves the records on a little each
 * frame and never blocks to wait for one. A record that is not ready keeps its own frame numbers
 * and times, where a negative value means not yet. Waits for objects run on engine time, while the
 * times in the report and the quit run on a steady clock from the process start. Report turns the
 * records into JSON.
 */
#include "app/PlayerScript.h"

#include <charconv>
#include <optional>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/OutputFile.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/assets/Texture.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/ScreenCapture.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/text/Text.h"

namespace club_client {
namespace {

// Frames a shown button is left to be laid out and drawn before the first press, and between
// presses that something else took (a panel still on top).
constexpr int kSettleFrames = 2;
// Together with the settle frames this puts the tries 2, 7, 12 and so on frames after the target
// became ready.
constexpr int kRetryFrames = 5;
// At one try every 5 frames, the 200th falls 997 frames after the target became ready, if it stays
// so. From then on the press is left alone and IsIdle counts it as finished.
constexpr int kMaxPressAttempts = 200;
// A scripted drag moves the content in this many equal steps, one a frame, then leaves the list
// the settle frames to recycle before the items are noted.
constexpr int kScrollFrames = 20;
// How long (engine time) the items of a list must stand unchanged before they count as settled: a
// rolling number or a picture still loading changes them meanwhile.
constexpr double kSettleSeconds = 0.25;
// A scripted drag is tried again this often while something else takes it; the view it moved is
// left this many frames to settle on its page before the middle item is noted.
constexpr int kMaxDragAttempts = 100;
constexpr int kDragSettleFrames = 60;

// Matches whole path components only: "Panel/Close" fits "Root/Panel/Close", but "Close" does not
// fit "Root/PanelClose".
bool EndsWithPath(const std::string& path, const std::string& suffix) {
  if (path.size() < suffix.size()) return false;
  if (path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  // Equal lengths are tested first, because the index of the character before the suffix would
  // otherwise run below zero.
  return path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/';
}

// Searches depth first, parent before children, and the first match wins. An inactive object ends
// the search of its whole branch, so whatever is found has only active objects above it.
engine::GameObject* FindIn(engine::GameObject* object, const std::string& parentPath, const std::string& suffix) {
  if (object == nullptr || object->IsDestroyed() || !object->ActiveSelf()) return nullptr;
  const std::string path = parentPath.empty() ? object->GetName() : parentPath + "/" + object->GetName();
  if (EndsWithPath(path, suffix)) return object;
  for (std::size_t i = 0; i < object->GetChildCount(); ++i) {
    if (engine::GameObject* found = FindIn(object->GetChild(i), path, suffix)) return found;
  }
  return nullptr;
}

// Collects parent before children. Inactive objects are included, unlike in CollectPictures, so
// the text of a hidden child is noted too.
void CollectTexts(engine::GameObject* object, std::vector<std::string>& texts) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (auto* text = object->GetComponent<engine::UI::Text>()) texts.push_back(text->GetText());
  for (std::size_t i = 0; i < object->GetChildCount(); ++i) CollectTexts(object->GetChild(i), texts);
}

// Whether a try is due this frame at something ready since `since` (set to this frame when -1):
// once the settle frames have passed, then every retry interval.
bool TryDue(long long& since, long long frame) {
  // With since at 100 the answer is true at frames 102, 107, 112 and so on. The caller sets since
  // back to -1 when its target goes away, which starts the settle frames afresh. The test wants
  // the exact frame, so a caller has to ask on each frame while it waits.
  if (since < 0) since = frame;
  const long long waited = frame - since;
  return waited >= kSettleFrames && (waited - kSettleFrames) % kRetryFrames == 0;
}

// A click or drag aimed at an object may be taken by one of its children, and that still counts as
// a hit. A null object gives false.
bool IsSelfOrBelow(const engine::GameObject* object, const engine::GameObject* target) {
  for (const engine::GameObject* at = object; at != nullptr; at = at->GetParent()) {
    if (at == target) return true;
  }
  return false;
}

// The object's children that are shown (alive and active themselves), in order.
std::vector<engine::GameObject*> ShownChildren(engine::GameObject* object) {
  std::vector<engine::GameObject*> shown;
  for (std::size_t i = 0; i < object->GetChildCount(); ++i) {
    engine::GameObject* child = object->GetChild(i);
    if (child != nullptr && !child->IsDestroyed() && child->ActiveSelf()) shown.push_back(child);
  }
  return shown;
}

// An item of a scroll view's content as noted: its name and texts.
nlohmann::json ItemOf(engine::GameObject* child) {
  std::vector<std::string> texts;
  CollectTexts(child, texts);
  return {{"name", child->GetName()}, {"texts", texts}};
}

// The raw images below the object that show a picture, in depth-first order: the texture they
// show (their own or their material's) and the part of it, as x, y, width, height.
void CollectPictures(engine::GameObject* object, nlohmann::json& pictures) {
  if (object == nullptr || object->IsDestroyed() || !object->ActiveSelf()) return;
  if (auto* raw = object->GetComponent<engine::UI::RawImage>()) {
    const engine::Texture* texture = raw->GetMainTexture();
    // A raw image without a texture is left out, but its children are still searched.
    if (texture != nullptr) {
      const engine::Rect uv = raw->GetUVRect();
      pictures.push_back({{"texture", texture->GetName()}, {"uv", {uv.x, uv.y, uv.width, uv.height}}});
    }
  }
  for (std::size_t i = 0; i < object->GetChildCount(); ++i) CollectPictures(object->GetChild(i), pictures);
}

// The shown items of a scroll view's content: each one's name, texts and pictures (when it shows
// any), with where the content stands and how many objects it holds (shown or not).
nlohmann::json ContentItems(engine::RectTransform& content) {
  // The result is also what Settled compares from frame to frame: a change of position, object
  // count, name, text or picture makes it a different value and restarts the settle time.
  nlohmann::json items = nlohmann::json::array();
  engine::GameObject* object = content.GetGameObject();
  for (engine::GameObject* child : ShownChildren(object)) {
    nlohmann::json item = ItemOf(child);
    nlohmann::json pictures = nlohmann::json::array();
    CollectPictures(child, pictures);
    if (!pictures.empty()) item["pictures"] = std::move(pictures);
    items.push_back(std::move(item));
  }
  const engine::Vector2 at = content.GetAnchoredPosition();
  return {{"position", {at.x, at.y}}, {"objects", object->GetChildCount()}, {"items", std::move(items)}};
}

// Whether a touch at the middle of the view would reach it (or what lies on it): false while
// something else (a panel, a guide's overlay) is on top there.
bool ReachableAtItsMiddle(engine::GameObject* view) {
  engine::Vector2 middle;
  if (!engine::UI::EventSystem::ScreenPointOf(view, middle)) return false;
  const std::vector<engine::UI::RaycastResult> hits = engine::UI::EventSystem::RaycastAll(middle);
  // No hit at all means that nothing covers the view. Otherwise the first hit, taken as the
  // topmost, has to belong to the view.
  return hits.empty() || IsSelfOrBelow(hits.front().gameObject.Get(), view);
}

bool HasShownChild(engine::GameObject* object) { return !ShownChildren(object).empty(); }

// World coordinates make the centres of the view and of its items comparable, although they have
// different parents.
engine::Vector3 WorldCentre(engine::RectTransform& rect) {
  return rect.TransformPoint(engine::Vector3(rect.GetRect().Center(), 0));
}

// The shown child of the scroll view's content whose centre stands nearest the view's centre:
// its name and texts; null without a shown child.
nlohmann::json CentredItem(engine::UI::ScrollRect& view) {
  // Null here means no content or no view rectangle; StepDrags turns it into an empty object so
  // that the drag can finish.
  engine::RectTransform* content = view.GetContent();
  engine::RectTransform* frame = view.GetViewRect();
  if (content == nullptr || frame == nullptr) return nullptr;
  const engine::Vector3 middle = WorldCentre(*frame);
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  for (engine::GameObject* child : ShownChildren(content->GetGameObject())) {
    auto* rect = dynamic_cast<engine::RectTransform*>(child->GetTransform());
    if (rect == nullptr) continue;
    const engine::Vector3 at = WorldCentre(*rect);
    // Squared distances are enough to find the smallest, so no root is taken.
    const float distance = (at.x - middle.x) * (at.x - middle.x) + (at.y - middle.y) * (at.y - middle.y);
    // The strict comparison keeps the earlier child when two stand equally near.
    if (best == nullptr || distance < bestDistance) {
      best = child;
      bestDistance = distance;
    }
  }
  return best != nullptr ? ItemOf(best) : nlohmann::json(nullptr);
}

}  // namespace

namespace {
// A finite number, the whole text.
std::optional<double> ParseNumber(const std::string& text) {
  // The whole text has to be the number: "12px" and an empty text are refused, and so are "inf"
  // and "nan", which from_chars itself accepts.
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A finite number of seconds, 0 or more.
std::optional<double> ParseDelay(const std::string& seconds) {
  // A negative number gives nullopt just as a malformed one does, so callers need a single test.
  const std::optional<double> delay = ParseNumber(seconds);
  return delay && *delay >= 0 ? delay : std::nullopt;
}

// A finite number of pixels, of either sign.
std::optional<double> ParsePixels(const std::string& pixels) { return ParseNumber(pixels); }
}  // namespace

std::string PlayerScript::ScrollProblem(const std::string& scroll) {
  // The last colon separates the number, so a name may hold colons: "a:b:-300" is the view "a:b"
  // and -300 pixels. A missing colon has to be ruled out before substr, since npos + 1 wraps to 0
  // and the whole text would be parsed as the number.
  const std::size_t colon = scroll.rfind(':');
  if (colon == 0 || colon == std::string::npos || !ParsePixels(scroll.substr(colon + 1))) {
    return "--scroll takes NAME:PIXELS (a scroll view's name, a colon, a number of pixels), not \"" + scroll + "\"";
  }
  return {};
}

std::string PlayerScript::PressProblem(const std::string& press) {
  // The seconds are optional, but whatever follows the last colon is read as seconds. A path that
  // holds a colon itself therefore needs them: "A/b:c" is refused, while "A/b:c:0" is the path
  // "A/b:c" with no wait.
  const std::size_t colon = press.rfind(':');
  if (press.empty() || colon == 0 || (colon != std::string::npos && !ParseDelay(press.substr(colon + 1)))) {
    return "--press takes PATH or PATH:SECONDS (an object path, then a number of seconds 0 or more), not \"" +
           press + "\"";
  }
  return {};
}

std::string PlayerScript::ShotProblem(const std::string& shot) {
  // Searched from the left, unlike the other options, because the file at the end may hold colons.
  // The name therefore cannot.
  const std::size_t first = shot.find(':');
  // Keeps npos as it is; adding 1 would wrap to 0 and start the search again from the beginning.
  const std::size_t second = first == std::string::npos ? first : shot.find(':', first + 1);
  if (first == 0 || second == std::string::npos || second + 1 == shot.size() ||
      !ParseDelay(shot.substr(first + 1, second - first - 1))) {
    return "--shot takes NAME:SECONDS:FILE (an object name, a number of seconds 0 or more, a file), not \"" + shot +
           "\"";
  }
  return {};
}

namespace {
struct DragValue {
  std::string name;
  float dx = 0, dy = 0;
};

// "NAME:DX,DY": a name, a colon, two finite numbers of pixels.
std::optional<DragValue> ParseDrag(const std::string& drag) {
  // In "List:-200,0" the colon is at 4 and the comma at 9, which gives "List", -200 and 0. The
  // comma is searched for only after the last colon, so a name may hold commas; a third number, as
  // in "1,2,3", fails because "2,3" is not a number.
  const std::size_t colon = drag.rfind(':');
  if (colon == 0 || colon == std::string::npos) return std::nullopt;
  const std::size_t comma = drag.find(',', colon + 1);
  if (comma == std::string::npos) return std::nullopt;
  const std::optional<double> x = ParsePixels(drag.substr(colon + 1, comma - colon - 1));
  const std::optional<double> y = ParsePixels(drag.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return DragValue{drag.substr(0, colon), static_cast<float>(*x), static_cast<float>(*y)};
}
}  // namespace

std::string PlayerScript::DragProblem(const std::string& drag) {
  // Uses the parser itself as the check, so what is accepted here is exactly what the constructor
  // can read.
  if (!ParseDrag(drag)) {
    return "--drag takes NAME:DX,DY (an object's name, a colon, two numbers of pixels), not \"" + drag + "\"";
  }
  return {};
}

std::string PlayerScript::QuitAfterProblem(const std::string& quitAfter) {
  const std::size_t colon = quitAfter.rfind(':');
  if (colon == 0 || colon == std::string::npos || !ParseDelay(quitAfter.substr(colon + 1))) {
    return "--quit-after takes NAME:SECONDS (an object name, a colon, a number of seconds 0 or more), not \"" +
           quitAfter + "\"";
  }
  return {};
}

PlayerScript::PlayerScript(engine::Player& player, PlayerScriptOptions options,
                           std::chrono::steady_clock::time_point processStart)
    : player_(player), options_(std::move(options)), start_(processStart) {
  for (const std::string& given : options_.presses) {
    if (given.empty()) throw std::invalid_argument("--press needs an object path");
    if (const std::string problem = PressProblem(given); !problem.empty()) throw std::invalid_argument(problem);
    const std::size_t colon = given.rfind(':');
    // Without a colon the length is npos, and substr returns the whole text.
    const std::string path = given.substr(0, colon);
    Press press{path};
    if (colon != std::string::npos) press.wait = ParseDelay(given.substr(colon + 1)).value_or(0);
    int count = 1;
    // Links a repeated path to the latest earlier press of it and counts them. For the presses A,
    // B, A, A the last one gets previous = 2 and the key "A #3". An index is kept, not a pointer,
    // because the vector still grows.
    for (std::size_t i = 0; i < presses_.size(); ++i) {
      if (presses_[i].path != path) continue;
      press.previous = static_cast<int>(i);
      ++count;
    }
    // The numbered key keeps repeats of one path from overwriting each other in the report.
    press.key = count == 1 ? path : path + " #" + std::to_string(count);
    presses_.push_back(std::move(press));
  }
  for (const std::string& name : options_.watches) watches_.push_back(Watch{name});
  if (!options_.quitAfter.empty()) {
    if (const std::string problem = QuitAfterProblem(options_.quitAfter); !problem.empty()) {
      throw std::invalid_argument(problem);
    }
    const std::size_t colon = options_.quitAfter.rfind(':');
    quitName_ = options_.quitAfter.substr(0, colon);
    quitDelay_ = ParseDelay(options_.quitAfter.substr(colon + 1)).value_or(0);
    // The quit time is set when the watch of this name first sees its object, so the name has to
    // be watched. It is added only if --watch has not named it already, which keeps one record per
    // quit name.
    bool watched = false;
    for (const Watch& watch : watches_) watched = watched || watch.name == quitName_;
    if (!watched) watches_.push_back(Watch{quitName_});
  }
  if (!options_.scroll.empty()) {
    if (const std::string problem = ScrollProblem(options_.scroll); !problem.empty()) {
      throw std::invalid_argument(problem);
    }
    const std::size_t colon = options_.scroll.rfind(':');
    scroll_ = Scroll{options_.scroll.substr(0, colon), ParsePixels(options_.scroll.substr(colon + 1)).value_or(0)};
  }
  for (const std::string& given : options_.shots) {
    if (const std::string problem = ShotProblem(given); !problem.empty()) throw std::invalid_argument(problem);
    const std::size_t first = given.find(':');
    const std::size_t second = given.find(':', first + 1);
    shots_.push_back(Shot{given.substr(0, first), ParseDelay(given.substr(first + 1, second - first - 1)).value_or(0),
                          given.substr(second + 1)});
  }
  for (const std::string& drag : options_.drags) {
    std::optional<DragValue> value = ParseDrag(drag);
    if (!value) throw std::invalid_argument(DragProblem(drag));
    drags_.push_back(Drag{std::move(value->name), value->dx, value->dy});
  }
  for (const std::string& path : options_.linkPresses) {
    if (path.empty()) throw std::invalid_argument("--press-link needs an object path");
    linkPresses_.push_back(LinkPress{path});
  }
  // With nothing to play no handler is registered, and the frames carry no extra work.
  if (!presses_.empty() || !watches_.empty() || scroll_ || !drags_.empty() || !linkPresses_.empty() ||
      !shots_.empty()) {
    handler_ = player_.AddPhaseHandler(engine::FramePhase::LateUpdate, [this] { OnFrame(); });
  }
}

PlayerScript::~PlayerScript() {
  // The handler captures this, so it has to be gone before the object is.
  if (handler_ >= 0) player_.RemovePhaseHandler(handler_);
}

// Counts from the time point given to the constructor, so start-up time before the player existed
// is included. The steady clock does not jump when the system time is set.
double PlayerScript::SinceStart() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Searches the scenes in order and the one that outlives scene loads last, so a match in an
// ordinary scene wins. The callers look the object up anew each frame and do not keep the pointer,
// since the object may be destroyed or hidden in between.
engine::GameObject* PlayerScript::FindShown(const std::string& pathSuffix) {
  engine::SceneManager* scenes = engine::SceneManager::Current();
  if (scenes == nullptr) return nullptr;
  std::vector<engine::Scene*> all;
  for (std::size_t i = 0; i < scenes->GetSceneCount(); ++i) all.push_back(scenes->GetSceneAt(i));
  all.push_back(scenes->GetDontDestroyOnLoadScene());
  for (engine::Scene* scene : all) {
    if (scene == nullptr) continue;
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      if (engine::GameObject* found = FindIn(root, "", pathSuffix)) return found;
    }
  }
  return nullptr;
}

std::vector<std::string> PlayerScript::TextsBelow(engine::GameObject* object) {
  std::vector<std::string> texts;
  CollectTexts(object, texts);
  return texts;
}

// Looks at button and link presses only; scroll, drags and shots do not count. A press that has
// used up its attempts is finished, while one that still waits for its object is not.
bool PlayerScript::IsIdle() const {
  for (const Press& press : presses_) {
    if (!press.done && press.attempts < kMaxPressAttempts) return false;
  }
  for (const LinkPress& press : linkPresses_) {
    if (!press.done && press.attempts < kMaxPressAttempts) return false;
  }
  return true;
}

void PlayerScript::OnFrame() {
  const long long frame = engine::Time::GetFrameCount();
  const double now = SinceStart();
  for (Watch& watch : watches_) {
    engine::GameObject* shown = FindShown(watch.name);
    if (shown == nullptr) {
      // A negative end marks a span that is still open. The test is needed once the list is full:
      // a later showing then adds no span, and the last one must keep the end it has.
      if (watch.shownNow && !watch.spans.empty() && watch.spans.back().to < 0) watch.spans.back().to = now;
      watch.shownNow = false;
      continue;
    }
    if (!watch.shownNow) {
      watch.shownNow = true;
      ++watch.times;
      // The cap bounds the list of spans only; times goes on counting every showing.
      if (watch.spans.size() < kMaxSpans) watch.spans.push_back(Span{now});
    }
    // Only the first showing fixes the frame, the time and the quit. If the object is first seen
    // at 12.0 s with a delay of 3, quitAt_ becomes 15.0 and later showings leave it alone.
    if (watch.frame < 0) {
      watch.frame = frame;
      watch.seconds = now;
      if (watch.name == quitName_) quitAt_ = watch.seconds + quitDelay_;
    }
    // Read again on every frame the object is shown, so the report holds the texts as they last
    // stood before it was hidden.
    watch.texts = TextsBelow(shown);
  }
  for (Press& press : presses_) {
    if (press.done || press.attempts >= kMaxPressAttempts) continue;
    // A repeat of a path waits until the earlier press has landed. This comes before the lookup
    // below, so hiddenSince can only be set by a hiding seen after that.
    if (press.previous >= 0 && !presses_[static_cast<std::size_t>(press.previous)].done) continue;
    engine::GameObject* target = FindShown(press.path);
    if (target == nullptr) {
      // Hiding the target clears both the wait and the settle frames, so each showing is timed
      // from its own start.
      press.shownFrame = -1;
      press.shownAt = -1;
      press.hiddenSince = true;
      continue;
    }
    // Without this the repeat would press the same showing a second time. It has to see the target
    // hidden first.
    if (press.previous >= 0 && !press.hiddenSince) continue;
    const double engineNow = engine::Time::GetRealtimeSinceStartup();
    if (press.shownAt < 0) press.shownAt = engineNow;
    if (engineNow - press.shownAt < press.wait) continue;
    // Reached only after the wait has passed, so the settle frames are counted from there and come
    // on top of the seconds asked for.
    if (!TryDue(press.shownFrame, frame)) continue;
    ++press.attempts;
    engine::GameObject* took = engine::UI::EventSystem::Click(target);
    // Click returns the object that took the click. If that is neither the target nor something
    // below it, for example a panel on top, the press stays open and is tried again.
    if (took != nullptr && IsSelfOrBelow(took, target)) {
      press.done = true;
      press.frame = frame;
      press.seconds = SinceStart();
    }
  }
  StepScroll(frame);
  StepDrags(frame);
  StepLinkPresses(frame);
  StepShots();
  // Comes last, so that a shot due in the same frame is written first. The clock is read again
  // because StepShots may have taken time and moved quitAt_. The flag keeps the screenshot and the
  // request to a single time.
  if (!quitting_ && quitAt_ >= 0 && SinceStart() >= quitAt_) {
    quitting_ = true;
    if (!options_.quitScreenshotPath.empty()) {
      screenshotWritten_ = engine::UI::ScreenCapture::WritePng(options_.quitScreenshotPath);
    }
    player_.RequestQuit();
  }
}

// Once the scroll view is shown with items, settles, notes the items, drags the content one step
// a frame (down the list for positive pixels), settles again and notes the items.
void PlayerScript::StepScroll(long long frame) {
  if (!scroll_ || scroll_->done) return;
  Scroll& s = *scroll_;
  engine::GameObject* object = FindShown(s.name);
  auto* view = object != nullptr ? object->GetComponent<engine::UI::ScrollRect>() : nullptr;
  engine::RectTransform* content = view != nullptr ? view->GetContent() : nullptr;
  if (content == nullptr || !HasShownChild(content->GetGameObject())) {
    // Only the settle frames start again. The items noted before and the steps already made are
    // kept, so a scroll that was interrupted goes on where it stopped.
    s.shownFrame = -1;
    return;
  }
  if (s.shownFrame < 0) s.shownFrame = frame;
  if (frame - s.shownFrame < kSettleFrames) return;
  // The first phase lasts until before is filled. The settle timer runs even while something
  // covers the view, and the touch test is made only once the items have settled.
  if (s.before.is_null()) {
    const bool settled = Settled(s, ContentItems(*content));
    if (!settled || !ReachableAtItsMiddle(object)) return;
    s.before = s.seen;
  }
  if (s.stepsDone < kScrollFrames) {
    // 300 pixels make 15 a frame over 20 frames. The position is read anew for each step, so
    // whatever else moves the content meanwhile is kept.
    const auto step = static_cast<float>(s.pixels / kScrollFrames);
    engine::Vector2 at = content->GetAnchoredPosition();
    // Positive pixels go towards the end of the list: vertical content has to move up, which adds
    // to y, and horizontal content has to move left, which subtracts from x.
    if (view->GetVertical()) {
      at.y += step;
    } else {
      at.x -= step;
    }
    content->SetAnchoredPosition(at);
    if (++s.stepsDone == kScrollFrames) s.settleLeft = kSettleFrames;
    return;
  }
  if (s.settleLeft > 0) {
    --s.settleLeft;
    return;
  }
  // The position is part of the compared value, so content that has moved no longer equals what
  // was noted before, and the settle time starts again.
  if (!Settled(s, ContentItems(*content))) return;
  s.after = s.seen;
  s.done = true;
  s.frame = frame;
  s.seconds = SinceStart();
}

void PlayerScript::StepShots() {
  // Read once for all shots, so the time spent writing one does not make another due in the same
  // frame.
  const double now = engine::Time::GetRealtimeSinceStartup();
  for (Shot& shot : shots_) {
    if (shot.taken) continue;
    if (FindShown(shot.name) == nullptr) {
      // Hiding the object restarts its seconds: they have to pass within one unbroken showing.
      shot.shownAt = -1;
      continue;
    }
    if (shot.shownAt < 0) shot.shownAt = now;
    if (now - shot.shownAt < shot.after) continue;
    // Set before the write, so each shot is tried once even if the write fails; written tells how
    // it went.
    shot.taken = true;
    const double before = SinceStart();
    shot.written = engine::UI::ScreenCapture::WritePng(shot.path);
    shot.seconds = SinceStart();
    // Drawing the screen in software takes a while; that time is not the app's, so a quit already
    // due later moves on by it.
    if (quitAt_ >= 0) quitAt_ += shot.seconds - before;
  }
}

bool PlayerScript::Settled(Scroll& s, const nlohmann::json& items) const {
  const double now = engine::Time::GetRealtimeSinceStartup();
  // The first call and each change store the new value and start the time again. Items unchanged
  // since 10.00 s count as settled on the first frame at or after 10.25 s. Callers copy s.seen
  // after a true answer, as it then equals the items just checked.
  if (s.seenSince < 0 || items != s.seen) {
    s.seen = items;
    s.seenSince = now;
    return false;
  }
  return now - s.seenSince >= kSettleSeconds;
}

// Drags in order: each once its object is shown and settled, tried again while something else
// takes it; the next waits until the one before has noted its middle item.
void PlayerScript::StepDrags(long long frame) {
  // At most one drag is worked on in a frame. The returns inside the loop keep the order, since
  // going on to the next element would start a later drag too early.
  for (Drag& d : drags_) {
    if (d.done && !d.centred.is_null()) continue;
    if (!d.done && d.attempts >= kMaxDragAttempts) return;
    engine::GameObject* object = FindShown(d.name);
    if (d.done) {
      // Starts at 60, so 60 frames pass here and the item is noted on the one after.
      if (d.settleLeft-- > 0) return;
      auto* view = object != nullptr ? object->GetComponent<engine::UI::ScrollRect>() : nullptr;
      d.centred = view != nullptr ? CentredItem(*view) : nlohmann::json(nullptr);
      // Null means not noted yet, so a drag without a centred item gets an empty object. Left at
      // null it would be looked at for ever, and the drags after it would never start.
      if (d.centred.is_null()) d.centred = nlohmann::json::object();
      return;
    }
    if (object == nullptr) {
      d.shownFrame = -1;
      return;
    }
    if (!TryDue(d.shownFrame, frame)) return;
    ++d.attempts;
    engine::GameObject* took = engine::UI::EventSystem::Drag(object, engine::Vector2(d.dx, d.dy));
    if (took != nullptr && IsSelfOrBelow(took, object)) {
      d.done = true;
      d.frame = frame;
      d.seconds = SinceStart();
      d.took = took->GetName();
      d.settleLeft = kDragSettleFrames;
    }
    return;
  }
}

// Each link text once its locator says its link is ready and has stayed so for the settle frames:
// a click at the middle of the first box, tried again while something else takes it.
void PlayerScript::StepLinkPresses(long long frame) {
  // Unlike the drags, link presses do not wait for each other: one that is not ready is passed
  // over.
  for (LinkPress& press : linkPresses_) {
    if (press.done || press.attempts >= kMaxPressAttempts) continue;
    engine::GameObject* object = FindShown(press.path);
    // Without a locator no link is ever ready, and no attempt is used up.
    const std::optional<LinkSpot> spot = object != nullptr && linkLocator_ ? linkLocator_(object) : std::nullopt;
    if (!spot) {
      press.readyFrame = -1;
      continue;
    }
    if (!TryDue(press.readyFrame, frame)) continue;
    ++press.attempts;
    engine::Vector2 screen;
    // The box is relative to the text object and has to be turned into a screen point first. A
    // failure here has already cost an attempt, so this cannot repeat without end.
    if (!engine::UI::EventSystem::ScreenPointOf(object, spot->box.Center(), screen)) continue;
    engine::GameObject* took = engine::UI::EventSystem::ClickAt(screen);
    if (took != nullptr && IsSelfOrBelow(took, object)) {
      press.done = true;
      press.frame = frame;
      press.seconds = SinceStart();
      // Kept from the spot that was clicked, as the text may show other links by the time the
      // report is made.
      press.href = spot->href;
    }
  }
}

void PlayerScript::AddReportSection(std::string name, std::function<nlohmann::json()> make) {
  // The function is called each time a report is made, not now, so whatever it captures has to
  // live until the last report.
  sections_.emplace_back(std::move(name), std::move(make));
}

nlohmann::json PlayerScript::Report() const {
  nlohmann::json report = nlohmann::json::object();
  report["frames"] = engine::Time::GetFrameCount();
  report["seconds"] = SinceStart();
  nlohmann::json shown = nlohmann::json::object();
  for (const Watch& watch : watches_) {
    nlohmann::json entry = nlohmann::json::object();
    entry["shown"] = watch.frame >= 0;
    // An object that was never shown has only "shown": false; its other fields would hold no real
    // values.
    if (watch.frame >= 0) {
      entry["frame"] = watch.frame;
      entry["seconds"] = watch.seconds;
      entry["texts"] = watch.texts;
      entry["shown_now"] = watch.shownNow;
      entry["times"] = watch.times;
      nlohmann::json spans = nlohmann::json::array();
      for (const Span& span : watch.spans) {
        // A span still open at the time of the report ends in null, for example [[3.2, 7.9], [9.4,
        // null]].
        spans.push_back({span.from, span.to < 0 ? nlohmann::json(nullptr) : nlohmann::json(span.to)});
      }
      entry["spans"] = std::move(spans);
    }
    shown[watch.name] = std::move(entry);
  }
  report["watched"] = std::move(shown);
  nlohmann::json pressed = nlohmann::json::object();
  for (const Press& press : presses_) {
    nlohmann::json entry = nlohmann::json::object();
    entry["pressed"] = press.done;
    entry["attempts"] = press.attempts;
    if (press.done) {
      entry["frame"] = press.frame;
      entry["seconds"] = press.seconds;
    }
    pressed[press.key] = std::move(entry);
  }
  report["pressed"] = std::move(pressed);
  if (scroll_) {
    // Before and after are null until they have been noted, so a scroll that did not finish shows
    // how far it came.
    nlohmann::json entry = {{"pixels", scroll_->pixels}, {"done", scroll_->done}, {"before", scroll_->before},
                            {"after", scroll_->after}};
    if (scroll_->done) {
      entry["frame"] = scroll_->frame;
      entry["seconds"] = scroll_->seconds;
    }
    report["scrolled"] = {{scroll_->name, std::move(entry)}};
  }
  nlohmann::json dragged = nlohmann::json::object();
  for (const Drag& d : drags_) {
    nlohmann::json entry = {{"delta", {d.dx, d.dy}}, {"done", d.done}, {"attempts", d.attempts}};
    if (d.done) {
      entry["frame"] = d.frame;
      entry["seconds"] = d.seconds;
      entry["took"] = d.took;
      entry["centred"] = d.centred;
    }
    dragged[d.name] = std::move(entry);
  }
  // The sections for drags, links and shots appear only when such options were given, while
  // "watched" and "pressed" are there even when empty.
  if (!drags_.empty()) report["dragged"] = std::move(dragged);
  nlohmann::json links = nlohmann::json::object();
  for (const LinkPress& press : linkPresses_) {
    nlohmann::json entry = {{"pressed", press.done}, {"attempts", press.attempts}};
    if (press.done) {
      entry["frame"] = press.frame;
      entry["seconds"] = press.seconds;
      entry["href"] = press.href;
    }
    links[press.path] = std::move(entry);
  }
  if (!linkPresses_.empty()) report["links_pressed"] = std::move(links);
  if (!options_.quitScreenshotPath.empty()) report["screenshot"] = screenshotWritten_;
  if (!shots_.empty()) {
    nlohmann::json shots = nlohmann::json::object();
    for (const Shot& shot : shots_) {
      nlohmann::json entry = {{"file", shot.path.string()}, {"written", shot.written}};
      if (shot.taken) entry["seconds"] = shot.seconds;
      shots[shot.name] = std::move(entry);
    }
    report["shots"] = std::move(shots);
  }
  // Added last, so a section named like one of the keys above replaces it.
  for (const auto& [name, make] : sections_) report[name] = make();
  return report;
}

bool PlayerScript::WriteReport() const {
  // No report asked for counts as success, so the caller need not tell the two apart.
  if (options_.reportPath.empty()) return true;
  try {
    // Texts from the scenes may hold bytes that are not valid UTF-8. With the replace handler dump
    // writes a replacement character for them, where the default would throw and lose the report.
    const std::string text =
        Report().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    engine::OutputFile::Write(options_.reportPath, std::string_view(text));
    return true;
  } catch (const std::exception& error) {
    // Catches what building the report throws as well as a failed write, so an error in an added
    // section ends as a message and false instead of leaving this function.
    std::cerr << engine::Console::EscapeForTerminal("club-client: cannot write the report " +
                                                    options_.reportPath.string() + ": " + error.what())
              << "\n";
    return false;
  }
}

}  // namespace club_client
