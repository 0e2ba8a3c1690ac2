/*
 * Defines the FieldCodec functions for the engine's own kinds, one macro line for each. Reads go
 * to the checked functions of FieldValues, which keep the current value when the key is missing;
 * scalars are written as plain JSON and the other kinds through ToJson.
 */
#include "platform/engine/assets/FieldTable.h"

#include "platform/engine/assets/FieldValues.h"

namespace engine {

namespace fv = field_values;
using nlohmann::json;

// The engine's own kinds: the checked reads of FieldValues and their stored forms.
#define ENGINE_FIELD_CODEC(Type, ReadFn, WriteExpr)                                    \
  Type FieldCodec<Type>::Read(const json& fields, const char* key, const Type& current) { \
    return fv::ReadFn(fields, key, current);                                           \
  }                                                                                    \
  json FieldCodec<Type>::Write(const Type& value) { return WriteExpr; }
// This line makes a Read that calls fv::Float and a Write that returns json(value). A kind
// declared in the header but left out here fails to link once used.
ENGINE_FIELD_CODEC(float, Float, json(value))
ENGINE_FIELD_CODEC(int, Int, json(value))
ENGINE_FIELD_CODEC(bool, Bool, json(value))
ENGINE_FIELD_CODEC(std::string, String, json(value))
ENGINE_FIELD_CODEC(Color, ColorValue, fv::ToJson(value))
ENGINE_FIELD_CODEC(Color32, Color32Value, fv::ToJson(value))
ENGINE_FIELD_CODEC(Vector2, Vector2Value, fv::ToJson(value))
ENGINE_FIELD_CODEC(Vector3, Vector3Value, fv::ToJson(value))
ENGINE_FIELD_CODEC(Rect, RectValue, fv::ToJson(value))
ENGINE_FIELD_CODEC(Gradient, GradientValue, fv::ToJson(value))
#undef ENGINE_FIELD_CODEC

}  // namespace engine
