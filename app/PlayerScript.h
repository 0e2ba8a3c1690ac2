#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Player.h"
#include "platform/engine/math/Rect.h"

namespace engine {
class GameObject;
}

namespace club_client {

// What a scripted run of the headless client does as a player would, and what it notes for the
// caller from engine facts alone (the app may switch its logs off): it presses buttons through
// the event system's click API once they are shown, notes when watched objects are first shown,
// quits a while after one is shown, and writes the notes as JSON at exit.
struct PlayerScriptOptions {
  // Paths of objects to press, each once: the last parts of an object's path from its scene
  // root ("p_loginPanel/btnGuest"). A press counts only when the click reaches that object. A
  // path given again presses once more, after the press before it and once the object has been
  // hidden and shown again since (a panel's close button each time the panel opens). "PATH:SECONDS"
  // waits that long (engine time) once the object is shown, as a player reading it first would.
  std::vector<std::string> presses;
  // Object names whose first frame shown (active in the hierarchy) is noted, and each span of
  // time they stay shown (a panel that comes and goes, as the reconnect panel does).
  std::vector<std::string> watches;
  // "NAME:SECONDS": quit SECONDS of real time after NAME is first shown.
  std::string quitAfter;
  std::filesystem::path reportPath;  // empty: no report
  // Written when quitAfter fires, before the quit tears the screens down; empty: none.
  std::filesystem::path quitScreenshotPath;
  // "NAME:PIXELS": once the scroll view NAME is shown with items in its content, nothing covers
  // it and its items have settled, drag the content PIXELS along its axis over a few frames,
  // noting the shown items (texts and pictures) before and, once settled again, after.
  std::string scroll;
  // "NAME:DX,DY": once the object NAME is shown, drag from the centre of its rectangle by (DX, DY)
  // screen pixels (y up) through the event system, once each, in order; 60 frames later note
  // which child of its scroll view's content stands nearest the middle of the view.
  std::vector<std::string> drags;
  // Paths of link texts to click, each once: the first link's first box, once the caller's link
  // locator (SetLinkLocator) reports it ready.
  std::vector<std::string> linkPresses;
  // "NAME:SECONDS:FILE": write the screen as a PNG to FILE once NAME has been shown SECONDS
  // (engine time) without a break. The time the drawing takes moves a due quit on by as much.
  std::vector<std::string> shots;
};

// Where a link text's first link is: its box in the text's local space and its target. The
// locator returns nothing while the object has no link ready to click (not laid out, still typing).
struct LinkSpot {
  engine::Rect box;
  std::string href;
};
using LinkLocator = std::function<std::optional<LinkSpot>(engine::GameObject*)>;

class PlayerScript {
 public:
  // Why a --quit-after value is not NAME:SECONDS, or "" when it is.
  static std::string QuitAfterProblem(const std::string& quitAfter);
  // Why a --scroll value is not NAME:PIXELS, or "" when it is.
  static std::string ScrollProblem(const std::string& scroll);
  // Why a --press value is not PATH or PATH:SECONDS, or "" when it is.
  static std::string PressProblem(const std::string& press);
  // Why a --shot value is not NAME:SECONDS:FILE, or "" when it is.
  static std::string ShotProblem(const std::string& shot);
  // Why a --drag value is not NAME:DX,DY, or "" when it is.
  static std::string DragProblem(const std::string& drag);
  // Throws std::invalid_argument for a malformed quitAfter.
  PlayerScript(engine::Player& player, PlayerScriptOptions options,
               std::chrono::steady_clock::time_point processStart);
  ~PlayerScript();
  PlayerScript(const PlayerScript&) = delete;
  PlayerScript& operator=(const PlayerScript&) = delete;

  bool IsIdle() const;
  // A section the report gets under `name`, made by `make` each time the report is made.
  void AddReportSection(std::string name, std::function<nlohmann::json()> make);
  // How the link presses find their link (without one, a link press never happens).
  void SetLinkLocator(LinkLocator locator) { linkLocator_ = std::move(locator); }
  nlohmann::json Report() const;
  // Writes Report() atomically; false (with the reason on stderr) when it cannot.
  bool WriteReport() const;

  // The first object shown whose path ends with `pathSuffix` (whole names), over every scene.
  static engine::GameObject* FindShown(const std::string& pathSuffix);
  // Texts of the Text components under the object, in depth-first order.
  static std::vector<std::string> TextsBelow(engine::GameObject* object);

 private:
  struct Press {
    std::string path;
    // The earlier press of the same path (none: -1), and whether the object was hidden since it.
    int previous = -1;
    bool hiddenSince = false;
    std::string key;  // in the report: the path, with " #N" for the Nth press of it
    double wait = 0;  // engine time to wait once shown
    double shownAt = -1;
    bool done = false;
    int attempts = 0;
    long long shownFrame = -1;
    long long frame = -1;
    double seconds = -1;
  };
  struct Span {
    double from = -1;
    double to = -1;  // -1 while still shown
  };
  struct Watch {
    std::string name;
    long long frame = -1;
    double seconds = -1;
    std::vector<std::string> texts;  // as last seen while shown
    bool shownNow = false;
    long long times = 0;      // how often it came into view
    std::vector<Span> spans;  // the first kMaxSpans of them
  };
  static constexpr std::size_t kMaxSpans = 64;
  struct Scroll {
    std::string name;
    double pixels = 0;
    long long shownFrame = -1;
    int stepsDone = 0;
    int settleLeft = 0;
    // The items as last seen, and since when (engine time) they have not changed.
    nlohmann::json seen;
    double seenSince = -1;
    bool done = false;
    long long frame = -1;
    double seconds = -1;
    nlohmann::json before;
    nlohmann::json after;
  };

  struct Shot {
    std::string name;
    double after = 0;
    std::filesystem::path path;
    double shownAt = -1;  // engine time
    bool taken = false;
    bool written = false;
    double seconds = -1;
  };

  struct Drag {
    std::string name;
    float dx = 0, dy = 0;
    long long shownFrame = -1;
    int attempts = 0;
    bool done = false;
    long long frame = -1;
    double seconds = -1;
    std::string took;
    int settleLeft = 0;
    nlohmann::json centred;  // null until noted
  };
  struct LinkPress {
    std::string path;
    long long readyFrame = -1;
    int attempts = 0;
    bool done = false;
    long long frame = -1;
    double seconds = -1;
    std::string href;
  };

  void StepScroll(long long frame);
  // Whether the items stood unchanged for the settle time (noting them when they changed).
  bool Settled(Scroll& s, const nlohmann::json& items) const;
  void StepDrags(long long frame);
  void StepLinkPresses(long long frame);
  void StepShots();

  void OnFrame();
  double SinceStart() const;

  engine::Player& player_;
  PlayerScriptOptions options_;
  std::chrono::steady_clock::time_point start_;
  std::vector<Press> presses_;
  std::vector<Watch> watches_;
  std::optional<Scroll> scroll_;
  std::vector<Shot> shots_;
  std::vector<Drag> drags_;
  std::vector<LinkPress> linkPresses_;
  LinkLocator linkLocator_;
  std::string quitName_;
  double quitDelay_ = -1;
  double quitAt_ = -1;
  bool quitting_ = false;
  bool screenshotWritten_ = false;
  int handler_ = -1;
  // The caller's sections, in the order added.
  std::vector<std::pair<std::string, std::function<nlohmann::json()>>> sections_;
};

}  // namespace club_client
