/*
 * Parses skeleton JSON into bones, slots, skins, events, animations and the mix table, and looks
 * them up by name. Parse hands the tree from the JSON library to SkeletonJsonReader, which fills
 * the SkeletonData in place. References to bones, slots and events are turned into list indices
 * while reading, so a section can refer only to what was read before it. The first failed check
 * throws and the half-filled data is dropped; TryParse turns that into null and a message.
 */
#include "platform/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/skeleton/AnimationStateData.h"

namespace skeleton {

using Json = nlohmann::json;

// Reads the JSON form into a SkeletonData; every check names the place it failed.
class SkeletonJsonReader {
 public:
  explicit SkeletonJsonReader(SkeletonData& data) : data_(data) {}

  // The order matters: slots look up bones, skins look up slots, animations look up bones, slots
  // and events, and mixes look up animations. A section moved ahead of one it needs would have its
  // valid names refused as unknown.
  void Read(const Json& root) {
    if (!root.is_object()) Fail("the skeleton data", "is not an object");
    data_.name_ = String(root, "name", "skeleton", "");
    data_.width_ = Number(root, "width", "skeleton", 0);
    data_.height_ = Number(root, "height", "skeleton", 0);
    ReadBones(Array(root, "bones", "skeleton"));
    ReadSlots(Array(root, "slots", "skeleton"));
    ReadSkins(Array(root, "skins", "skeleton"));
    ReadEvents(Array(root, "events", "skeleton"));
    ReadAnimations(Array(root, "animations", "skeleton"));
    ReadMixes(root);
  }

 private:
  [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
    throw SkeletonDataError(where + " " + what);
  }

  // Null counts as absent, so a null x and a missing x both take the default. The pointer refers
  // into the object and must not outlive it.
  static const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
  }

  // Returns a copy, so the result does not depend on the source object. An absent list reads as
  // empty, which makes each top-level section optional.
  static Json Array(const Json& object, const char* key, const std::string& where) {
    const Json* value = Member(object, key);
    if (value == nullptr) return Json::array();
    if (!value->is_array()) Fail(where, std::string("\"") + key + "\" is not a list");
    return *value;
  }

  static std::string String(const Json& object, const char* key, const std::string& where,
                            const std::string& fallback) {
    const Json* value = Member(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_string()) Fail(where, std::string("\"") + key + "\" is not a text");
    return value->get<std::string>();
  }

  static double Double(const Json& object, const char* key, const std::string& where, double fallback) {
    const Json* value = Member(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_number()) Fail(where, std::string("\"") + key + "\" is not a number");
    const double number = value->get<double>();
    if (!std::isfinite(number)) Fail(where, std::string("\"") + key + "\" is not finite");
    return number;
  }

  // The limit sits a little below the largest float, about 3.4e38, so the cast cannot overflow. A
  // value such as 1e39 is finite as a double and is caught here.
  static float Number(const Json& object, const char* key, const std::string& where, float fallback) {
    const double number = Double(object, key, where, fallback);
    if (std::fabs(number) > 3.0e38) Fail(where, std::string("\"") + key + "\" is out of range");
    return static_cast<float>(number);
  }

  // Accepts only what the JSON library stored as an integer: 3 passes, 3.0 is refused. The range
  // is checked before the cast to int could change the value.
  static int Integer(const Json& object, const char* key, const std::string& where, int fallback) {
    const Json* value = Member(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_number_integer()) Fail(where, std::string("\"") + key + "\" is not a whole number");
    const auto number = value->get<long long>();
    if (number < INT32_MIN || number > INT32_MAX) Fail(where, std::string("\"") + key + "\" is out of range");
    return static_cast<int>(number);
  }

  // An absent time means 0, so a first key may leave it out. A later key without one fails the
  // order check in Keys once an earlier key lies past 0.
  static double Time(const Json& key, const std::string& where) {
    const double time = Double(key, "time", where, 0);
    if (time < 0) Fail(where, "has a negative time");
    return time;
  }

  // Each section passes its own set, so a bone and a slot may share a name but two bones may not.
  // Refusing empty names means that an empty reference matches nothing in the lookups.
  static std::string Name(const Json& entry, const std::string& kind, std::set<std::string>& seen) {
    if (!entry.is_object()) Fail(kind, "entry is not an object");
    const std::string name = String(entry, "name", kind, "");
    if (name.empty()) Fail(kind, "without a name");
    if (!seen.insert(name).second) Fail(kind + " \"" + name + "\"", "is listed twice");
    return name;
  }

  void ReadBones(const Json& list) {
    std::set<std::string> seen;
    for (const Json& entry : list) {
      BoneData bone;
      bone.name = Name(entry, "bone", seen);
      const std::string where = "bone \"" + bone.name + "\"";
      // Equals the bone's position in the list. Other records store this index rather than a
      // pointer, because the list may move in memory while it grows.
      bone.index = static_cast<int>(data_.bones_.size());
      const std::string parent = String(entry, "parent", where, "");
      if (!parent.empty()) {
        // Only bones already stored can be found, so a bone cannot be its own parent and no cycle
        // can form. Skeleton::UpdateWorldTransform depends on this order, as it goes through the
        // list just once.
        const BoneData* found = data_.FindBone(parent);
        if (found == nullptr) Fail(where, "names the parent \"" + parent + "\" that is not listed before it");
        bone.parent = found->index;
      }
      bone.length = Number(entry, "length", where, 0);
      bone.x = Number(entry, "x", where, 0);
      bone.y = Number(entry, "y", where, 0);
      bone.rotation = Number(entry, "rotation", where, 0);
      bone.scaleX = Number(entry, "scaleX", where, 1);
      bone.scaleY = Number(entry, "scaleY", where, 1);
      data_.bones_.push_back(std::move(bone));
    }
  }

  void ReadSlots(const Json& list) {
    std::set<std::string> seen;
    for (const Json& entry : list) {
      SlotData slot;
      slot.name = Name(entry, "slot", seen);
      const std::string where = "slot \"" + slot.name + "\"";
      slot.index = static_cast<int>(data_.slots_.size());
      const std::string bone = String(entry, "bone", where, "");
      // A bone is required: an absent one reads as empty text, which no bone has as its name.
      const BoneData* found = data_.FindBone(bone);
      if (found == nullptr) Fail(where, "names the unknown bone \"" + bone + "\"");
      slot.bone = found->index;
      slot.attachment = String(entry, "attachment", where, "");
      const std::string color = String(entry, "color", where, "");
      // Without a colour the slot keeps its default tint; a malformed one is an error and does not
      // fall back to it.
      if (!color.empty() && !ParseHexColor(color, slot.color))
        Fail(where, "has the bad colour \"" + color + "\"");
      data_.slots_.push_back(std::move(slot));
    }
  }

  void ReadSkins(const Json& list) {
    std::set<std::string> seen;
    for (const Json& entry : list) {
      Skin skin(Name(entry, "skin", seen));
      const std::string where = "skin \"" + skin.GetName() + "\"";
      const Json* attachments = Member(entry, "attachments");
      if (attachments != nullptr) {
        if (!attachments->is_object()) Fail(where, "\"attachments\" is not an object");
        // Attachments are nested by slot name, then by attachment name. An empty object under head
        // and hat becomes the attachment hat at the index of slot head, with path hat, scale 1 and
        // the other numbers 0.
        for (const auto& [slotName, perSlot] : attachments->items()) {
          const SlotData* slot = data_.FindSlot(slotName);
          if (slot == nullptr) Fail(where, "names the unknown slot \"" + slotName + "\"");
          if (!perSlot.is_object()) Fail(where, "slot \"" + slotName + "\" is not an object");
          for (const auto& [name, value] : perSlot.items()) {
            const std::string at = where + " attachment \"" + name + "\"";
            if (!value.is_object()) Fail(at, "is not an object");
            Attachment attachment;
            attachment.name = name;
            attachment.path = String(value, "path", at, name);
            attachment.x = Number(value, "x", at, 0);
            attachment.y = Number(value, "y", at, 0);
            attachment.rotation = Number(value, "rotation", at, 0);
            attachment.scaleX = Number(value, "scaleX", at, 1);
            attachment.scaleY = Number(value, "scaleY", at, 1);
            attachment.width = Number(value, "width", at, 0);
            attachment.height = Number(value, "height", at, 0);
            skin.SetAttachment(slot->index, std::move(attachment));
          }
        }
      }
      data_.skins_.push_back(std::move(skin));
    }
  }

  void ReadEvents(const Json& list) {
    std::set<std::string> seen;
    for (const Json& entry : list) {
      EventData event;
      event.name = Name(entry, "event", seen);
      const std::string where = "event \"" + event.name + "\"";
      event.intValue = Integer(entry, "int", where, 0);
      event.floatValue = Number(entry, "float", where, 0);
      event.stringValue = String(entry, "string", where, "");
      data_.events_.push_back(std::move(event));
    }
  }

  // Reads one list of keys of any type: the time is read here, and fill reads the rest. Times may
  // repeat but not go back. The caller passes the same last to all its calls, so it ends as the
  // latest key time of the animation: rotate keys at 0 and 0.5, then translate keys at 0 and 1.2,
  // leave it at 1.2. An absent list gives no keys and leaves last alone.
  template <class Key, class Fill>
  static std::vector<Key> Keys(const Json& timeline, const char* kind, const std::string& where, double& last,
                               Fill&& fill) {
    std::vector<Key> keys;
    const Json* list = Member(timeline, kind);
    if (list == nullptr) return keys;
    if (!list->is_array()) Fail(where, std::string("\"") + kind + "\" is not a list");
    const std::string at = where + " " + kind + " key";
    for (const Json& entry : *list) {
      if (!entry.is_object()) Fail(at, "is not an object");
      Key key;
      key.time = Time(entry, at);
      if (!keys.empty() && key.time < keys.back().time) Fail(at, "is out of time order");
      fill(entry, key, at);
      last = std::max(last, key.time);
      keys.push_back(std::move(key));
    }
    return keys;
  }

  void ReadAnimations(const Json& list) {
    std::set<std::string> seen;
    for (const Json& entry : list) {
      Animation animation;
      animation.name = Name(entry, "animation", seen);
      const std::string where = "animation \"" + animation.name + "\"";
      double last = 0;
      if (const Json* bones = Member(entry, "bones")) {
        if (!bones->is_object()) Fail(where, "\"bones\" is not an object");
        for (const auto& [boneName, timeline] : bones->items()) {
          const BoneData* bone = data_.FindBone(boneName);
          if (bone == nullptr) Fail(where, "names the unknown bone \"" + boneName + "\"");
          if (!timeline.is_object()) Fail(where, "bone \"" + boneName + "\" is not an object");
          const std::string at = where + " bone \"" + boneName + "\"";
          BoneTimeline bt;
          bt.bone = bone->index;
          bt.rotate = Keys<FloatKey>(
              timeline, "rotate", at, last,
              [](const Json& j, FloatKey& k, const std::string& w) { k.value = Number(j, "value", w, 0); });
          bt.translate = Keys<VectorKey>(timeline, "translate", at, last,
                                         [](const Json& j, VectorKey& k, const std::string& w) {
                                           k.x = Number(j, "x", w, 0);
                                           k.y = Number(j, "y", w, 0);
                                         });
          // An omitted scale axis means 1, not 0 as in translate, so a key that gives one axis
          // does not flatten the other.
          bt.scale = Keys<VectorKey>(timeline, "scale", at, last,
                                     [](const Json& j, VectorKey& k, const std::string& w) {
                                       k.x = Number(j, "x", w, 1);
                                       k.y = Number(j, "y", w, 1);
                                     });
          animation.bones.push_back(std::move(bt));
        }
      }
      if (const Json* slots = Member(entry, "slots")) {
        if (!slots->is_object()) Fail(where, "\"slots\" is not an object");
        for (const auto& [slotName, timeline] : slots->items()) {
          const SlotData* slot = data_.FindSlot(slotName);
          if (slot == nullptr) Fail(where, "names the unknown slot \"" + slotName + "\"");
          if (!timeline.is_object()) Fail(where, "slot \"" + slotName + "\" is not an object");
          SlotTimeline st;
          st.slot = slot->index;
          st.attachment =
              Keys<AttachmentKey>(timeline, "attachment", where + " slot \"" + slotName + "\"", last,
                                  [](const Json& j, AttachmentKey& k, const std::string& w) {
                                    // An omitted name becomes empty text, the form in which a slot
                                    // shows nothing. The name is not checked against the skins.
                                    k.name = String(j, "name", w, "");
                                  });
          animation.slots.push_back(std::move(st));
        }
      }
      // Event keys sit directly in the animation entry, not under a bone or slot. They count
      // towards last too, so a late event extends the fallback duration.
      animation.events = Keys<EventKey>(entry, "events", where, last,
                                        [this](const Json& j, EventKey& k, const std::string& w) {
                                          const std::string name = String(j, "name", w, "");
                                          const EventData* event = data_.FindEvent(name);
                                          if (event == nullptr)
                                            Fail(w, "names the unknown event \"" + name + "\"");
                                          // FindEvent points into events_, so subtracting the
                                          // start gives the index: 2 for the third event.
                                          k.event = static_cast<int>(event - data_.events_.data());
                                          // Values the key omits come from the event itself: if
                                          // the event has int 3, a key without int gets 3, while a
                                          // key with int 0 gets 0.
                                          k.intValue = Integer(j, "int", w, event->intValue);
                                          k.floatValue = Number(j, "float", w, event->floatValue);
                                          k.stringValue = String(j, "string", w, event->stringValue);
                                        });
      // A given duration is used as it stands and is not compared with the keys. With the last key
      // at 2.0, a duration of 3 leaves one second without keys at the end, and an omitted one
      // gives 2.0.
      animation.duration = Double(entry, "duration", where, last);
      if (animation.duration < 0) Fail(where, "has a negative duration");
      data_.animations_.push_back(std::move(animation));
    }
  }

  void ReadMixes(const Json& root) {
    AnimationStateData& table = *data_.mixTable_;
    const float defaultMix = Number(root, "defaultMix", "skeleton", 0);
    if (defaultMix < 0) Fail("skeleton", "has a negative \"defaultMix\"");
    table.SetDefaultMix(defaultMix);
    for (const Json& entry : Array(root, "mixes", "skeleton")) {
      if (!entry.is_object()) Fail("mix", "entry is not an object");
      const std::string from = String(entry, "from", "mix", "");
      const std::string to = String(entry, "to", "mix", "");
      const std::string where = "mix \"" + from + "\" to \"" + to + "\"";
      // Both must exist. This also refuses an absent from or to, since no animation has an empty
      // name.
      if (data_.FindAnimation(from) == nullptr || data_.FindAnimation(to) == nullptr) {
        Fail(where, "names an unknown animation");
      }
      // Without a duration the pair gets 0, so it switches without a fade even where the default
      // mix is longer.
      const float seconds = Number(entry, "duration", where, 0);
      // Refused here so that the message names the pair; SetMix would throw std::invalid_argument
      // instead.
      if (seconds < 0) Fail(where, "has a negative duration");
      table.SetMix(from, to, seconds);
    }
  }

  SkeletonData& data_;
};

// The table is made here because ReadMixes writes straight into it, and data without any mixes
// still needs a default mix.
SkeletonData::SkeletonData() : mixTable_(std::make_shared<AnimationStateData>()) {}
SkeletonData::~SkeletonData() = default;

// The JSON library is told not to throw, so malformed text comes back as a discarded value and is
// reported as a SkeletonDataError, like the reader's own failures.
std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view json) {
  Json root = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) throw SkeletonDataError("skeleton data is not valid JSON");
  auto data = std::make_shared<SkeletonData>();
  SkeletonJsonReader(*data).Read(root);
  return data;
}

// Catches any std::exception, not only SkeletonDataError, so a failed allocation also ends as
// null. On success the error text is left untouched.
std::shared_ptr<SkeletonData> SkeletonData::TryParse(std::string_view json, std::string* error) {
  try {
    return Parse(json);
  } catch (const std::exception& failure) {
    if (error != nullptr) *error = failure.what();
    return nullptr;
  }
}

namespace {

// Linear search over any type with a name member. The pointer goes into the list and is stale once
// the list grows, so the reader copies what it needs before the next push_back.
template <class T>
const T* FindNamed(const std::vector<T>& list, std::string_view name) {
  for (const T& item : list) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

}  // namespace

const BoneData* SkeletonData::FindBone(std::string_view name) const noexcept {
  return FindNamed(bones_, name);
}
const SlotData* SkeletonData::FindSlot(std::string_view name) const noexcept {
  return FindNamed(slots_, name);
}
const EventData* SkeletonData::FindEvent(std::string_view name) const noexcept {
  return FindNamed(events_, name);
}
const Animation* SkeletonData::FindAnimation(std::string_view name) const noexcept {
  return FindNamed(animations_, name);
}

const Skin* SkeletonData::FindSkin(std::string_view name) const noexcept {
  for (const Skin& skin : skins_) {
    if (skin.GetName() == name) return &skin;
  }
  return nullptr;
}

// The default skin is an ordinary entry found by its name. The result is null when the file has
// none, and Skeleton checks for that.
const Skin* SkeletonData::GetDefaultSkin() const noexcept {
  return FindSkin("default");
}

// Each pair of digits is one channel, divided by 255: ff8000 gives r 1, g 128/255 or about 0.502,
// and b 0. With six digits the alpha keeps the 1 from the initial array. The output is written
// only at the end, so refused text leaves it unchanged.
bool ParseHexColor(std::string_view text, Color& out) {
  if (text.size() != 6 && text.size() != 8) return false;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < text.size() / 2; ++i) {
    int value = 0;
    for (std::size_t k = 0; k < 2; ++k) {
      const char c = text[i * 2 + k];
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        return false;
      value = value * 16 + digit;
    }
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace skeleton
