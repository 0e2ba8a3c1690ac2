#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/math/Color.h"
#include "platform/engine/Console.h"
#include "platform/engine/math/Gradient.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldValues.h"

namespace engine {

// How one kind of stored value is read and written: Read(fields, key, current) gives the stored
// value (a missing key keeps `current`, a value of the wrong kind throws std::runtime_error naming
// the field) and Write(value) its stored form. The engine's own kinds are below; later layers add
// theirs by specialising it.
template <class V>
struct FieldCodec;

#define ENGINE_FIELD_CODEC(Type)                                                       \
  template <>                                                                          \
  struct FieldCodec<Type> {                                                            \
    static Type Read(const nlohmann::json& fields, const char* key, const Type& current); \
    static nlohmann::json Write(const Type& value);                                   \
  }
ENGINE_FIELD_CODEC(float);
ENGINE_FIELD_CODEC(int);
ENGINE_FIELD_CODEC(bool);
ENGINE_FIELD_CODEC(std::string);
ENGINE_FIELD_CODEC(Color);
ENGINE_FIELD_CODEC(Color32);
ENGINE_FIELD_CODEC(Vector2);
ENGINE_FIELD_CODEC(Vector3);
ENGINE_FIELD_CODEC(Rect);
ENGINE_FIELD_CODEC(Gradient);
#undef ENGINE_FIELD_CODEC

// A field holding a reference into the tree, {"object": path, "component": type}: `assign` gets the
// T there once the tree exists (null, with a warning, for an object of another type); a stored null
// clears it at once; anything else fails the template.
template <class T, class Assign>
void ReadObjectReference(const nlohmann::json& fields, const char* key, TemplateReader& reader, Assign assign) {
  auto it = fields.find(key);
  if (it == fields.end()) return;
  if (it->is_null()) {
    assign(nullptr);
    return;
  }
  if (!it->is_object() || !it->contains("object")) throw std::runtime_error(std::string(key) + " is not a reference");
  const std::string name = key;
  reader.Object(*it, [assign, name](Object* target) {
    T* typed = dynamic_cast<T*>(target);
    if (target != nullptr && typed == nullptr)
      Console::LogWarning(std::string("template field ") + name + " refers to an object of another type");
    assign(typed);
  });
}

// A reference field read into a member of the component: the member takes its target once the tree
// exists, while the component lives (as ReadObjectReference).
template <class C, class T>
void ReadReferenceMember(C& component, Ref<T> C::*member, const nlohmann::json& fields, const char* key,
                         TemplateReader& reader) {
  Ref<C> self(&component);
  ReadObjectReference<T>(fields, key, reader, [self, member](T* target) {
    if (C* owner = self.Get()) owner->*member = target;
  });
}

// A list of references read into a vector of the component that `list` (a member pointer, or a call
// from the component to the vector) reaches: present, it sets the list's length at once (null entries
// stay null) and each entry takes its target once the tree exists (as ReadObjectReference); anything
// but a list fails the template.
template <class T, class C, class Access>
void ReadReferenceListInto(C& component, Access list, const nlohmann::json& fields, const char* key,
                           TemplateReader& reader) {
  auto it = fields.find(key);
  if (it == fields.end()) return;
  if (!it->is_array()) throw std::runtime_error(std::string(key) + " is not a list");
  const nlohmann::json& entries = *it;
  std::vector<Ref<T>>& read = std::invoke(list, component);
  read.assign(entries.size(), nullptr);
  Ref<C> self(&component);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].is_null()) continue;
    const nlohmann::json wrapped = {{key, entries[i]}};
    ReadObjectReference<T>(wrapped, key, reader, [self, list, i](T* target) {
      C* owner = self.Get();
      if (owner == nullptr) return;
      std::vector<Ref<T>>& entriesNow = std::invoke(list, *owner);
      if (i < entriesNow.size()) entriesNow[i] = target;
    });
  }
}

template <class C, class T>
void ReadReferenceList(C& component, std::vector<Ref<T>> C::*list, const nlohmann::json& fields,
                       const char* key, TemplateReader& reader) {
  ReadReferenceListInto<T>(component, list, fields, key, reader);
}

// A list of references in its stored form (null for an entry outside the tree or gone).
template <class T>
nlohmann::json WriteReferenceList(const std::vector<Ref<T>>& list, TemplateWriter& writer) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& entry : list) out.push_back(writer.Object(entry.Get()));
  return out;
}

// The stored fields of one type, declared once each (stored name, where the value lives, its kind),
// from which both its reader and its writer are made: fields are read in the order declared, and
// every field is written. A type registers its table with ComponentFields:
//
//   FieldTable<UIPageView>()
//       .Value("m_speed", &UIPageView::m_speed)
//       .Reference("m_Content", &UIPageView::m_Content)
//       .Register("UIPageView");
template <class C>
class FieldTable {
 public:
  struct Field {
    std::function<void(C&, const nlohmann::json&, TemplateReader&)> read;
    std::function<void(const C&, nlohmann::json&, TemplateWriter&)> write;
  };

  // A value of a kind FieldCodec knows, in a member (`get` a member pointer), or read from `get`
  // (a member pointer or a const call) and handed to `set` (a call taking the value).
  template <class Get>
  FieldTable& Value(std::string key, Get get) {
    static_assert(std::is_member_object_pointer_v<Get>, "a value read through a call needs a setter");
    return Value(std::move(key), get, [get](C& c, auto&& value) { c.*get = std::forward<decltype(value)>(value); });
  }
  template <class Get, class Set>
  FieldTable& Value(std::string key, Get get, Set set) {
    using V = ValueOf<Get>;
    return Add({[key, get, set](C& c, const nlohmann::json& f, TemplateReader&) {
                  std::invoke(set, c, FieldCodec<V>::Read(f, key.c_str(), std::invoke(get, std::as_const(c))));
                },
                [key, get](const C& c, nlohmann::json& f, TemplateWriter&) {
                  f[key] = FieldCodec<V>::Write(std::invoke(get, c));
                }});
  }

  // An enumeration stored as its index, a whole number 0 .. count-1.
  template <class Get>
  FieldTable& Enum(std::string key, Get get, int count) {
    static_assert(std::is_member_object_pointer_v<Get>, "an enumeration read through a call needs a setter");
    return Enum(std::move(key), get, count, [get](C& c, auto value) { c.*get = value; });
  }
  template <class Get, class Set>
  FieldTable& Enum(std::string key, Get get, int count, Set set) {
    using V = ValueOf<Get>;
    static_assert(std::is_enum_v<V>);
    return Add({[key, get, count, set](C& c, const nlohmann::json& f, TemplateReader&) {
                  const V current = std::invoke(get, std::as_const(c));
                  std::invoke(set, c, static_cast<V>(field_values::EnumIndex(f, key.c_str(), static_cast<int>(current), count)));
                },
                [key, get](const C& c, nlohmann::json& f, TemplateWriter&) {
                  f[key] = static_cast<int>(std::invoke(get, c));
                }});
  }

  // The behaviour's own "enabled".
  FieldTable& Enabled() {
    return Value("enabled", [](const C& c) { return c.IsEnabled(); }, [](C& c, bool on) { c.SetEnabled(on); });
  }

  // A reference into the tree (as ReadReferenceMember), or a list of them (as ReadReferenceList).
  template <class B, class T>
  FieldTable& Reference(std::string key, Ref<T> B::*member) {
    Ref<T> C::*own = member;
    return Add({[key, own](C& c, const nlohmann::json& f, TemplateReader& r) { ReadReferenceMember(c, own, f, key.c_str(), r); },
                [key, own](const C& c, nlohmann::json& f, TemplateWriter& w) { f[key] = w.Object((c.*own).Get()); }});
  }
  template <class B, class T>
  FieldTable& Reference(std::string key, std::vector<Ref<T>> B::*member) {
    std::vector<Ref<T>> C::*own = member;
    return Add({[key, own](C& c, const nlohmann::json& f, TemplateReader& r) { ReadReferenceList(c, own, f, key.c_str(), r); },
                [key, own](const C& c, nlohmann::json& f, TemplateWriter& w) {
                  f[key] = WriteReferenceList(c.*own, w);
                }});
  }

  // An asset by its stored reference; a stored null clears it.
  template <class B, class T>
  FieldTable& Asset(std::string key, std::shared_ptr<T> B::*member) {
    return Add({[key, member](C& c, const nlohmann::json& f, TemplateReader& r) {
                  if (auto it = f.find(key); it != f.end()) c.*member = r.template Asset<T>(*it);
                },
                [key, member](const C& c, nlohmann::json& f, TemplateWriter& w) {
                  f[key] = w.Asset((c.*member).get());
                }});
  }

  // A record of its own fields held by pointer: a stored null clears it, a stored record replaces it
  // with a new one read from the record's defaults, and it is written as null while there is none.
  template <class B, class R>
  FieldTable& Record(std::string key, std::shared_ptr<R> B::*member, FieldTable<R> fields) {
    auto table = std::make_shared<const FieldTable<R>>(std::move(fields));
    return Add({[key, member, table](C& c, const nlohmann::json& f, TemplateReader& r) {
                  auto it = f.find(key);
                  if (it == f.end()) return;
                  if (it->is_null()) {
                    c.*member = nullptr;
                    return;
                  }
                  auto record = std::make_shared<R>();
                  table->Read(*record, *it, r);
                  c.*member = std::move(record);
                },
                [key, member, table](const C& c, nlohmann::json& f, TemplateWriter& w) {
                  const std::shared_ptr<R>& record = c.*member;
                  if (!record) {
                    f[key] = nullptr;
                    return;
                  }
                  nlohmann::json stored = nlohmann::json::object();
                  table->Write(*record, stored, w);
                  f[key] = std::move(stored);
                }});
  }

  // The fields of a registered type this one derives from, found by its name at each read and write.
  FieldTable& Base(std::string fullName) {
    auto name = std::make_shared<const std::string>(std::move(fullName));
    return Add({[name](C& c, const nlohmann::json& f, TemplateReader& r) {
                  if (const auto* base = ComponentFields::Find(*name)) base->read(c, f, r);
                },
                [name](const C& c, nlohmann::json& f, TemplateWriter& w) {
                  if (const auto* base = ComponentFields::Find(*name)) base->write(c, f, w);
                }});
  }

  // The fields of a table of a class this one derives from, in their place.
  template <class B>
  FieldTable& Include(const FieldTable<B>& base) {
    static_assert(std::is_base_of_v<B, C>);
    for (const auto& field : base.GetFields()) {
      Add({[read = field.read](C& c, const nlohmann::json& f, TemplateReader& r) { read(c, f, r); },
           [write = field.write](const C& c, nlohmann::json& f, TemplateWriter& w) { write(c, f, w); }});
    }
    return *this;
  }

  // A field with logic of its own: its reader and writer as written by hand.
  FieldTable& Add(Field field) {
    fields_.push_back(std::move(field));
    return *this;
  }

  void Read(C& c, const nlohmann::json& fields, TemplateReader& reader) const {
    for (const Field& field : fields_) field.read(c, fields, reader);
  }
  void Write(const C& c, nlohmann::json& fields, TemplateWriter& writer) const {
    for (const Field& field : fields_) field.write(c, fields, writer);
  }
  const std::vector<Field>& GetFields() const noexcept { return fields_; }

  // Registers the table as the stored fields of `T` (this class or one derived from it).
  template <class T = C>
  void Register(std::string fullName) const {
    static_assert(std::is_base_of_v<C, T>);
    auto table = std::make_shared<const FieldTable>(*this);
    ComponentFields::Register<T>(
        std::move(fullName),
        [table](T& c, const nlohmann::json& f, TemplateReader& r) { table->Read(c, f, r); },
        [table](const T& c, nlohmann::json& f, TemplateWriter& w) { table->Write(c, f, w); });
  }

 private:
  template <class Get>
  using ValueOf = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;

  std::vector<Field> fields_;
};

}  // namespace engine
