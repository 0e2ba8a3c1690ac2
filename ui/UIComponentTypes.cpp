#include "ui/UIComponentTypes.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/DataAsset.h"
#include "platform/engine/assets/FieldValues.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/media/AnimationEvents.h"
#include "platform/engine/media/MediaTypes.h"
#include "platform/engine/media/StateMachineBehaviour.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/SortingLayer.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIComponentFields.h"
#include "platform/engine/ui/UITypes.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonColor.h"
#include "ui/ButtonScale.h"
#include "ui/ButtonTween.h"
#include "ui/CaptureBlur.h"
#include "ui/ChatDemo.h"
#include "ui/CircleImage.h"
#include "ui/EffectComponentTypes.h"
#include "ui/EventTriggerListener.h"
#include "ui/FloatTextAnimController.h"
#include "ui/FontGradient.h"
#include "ui/GradientColorTween.h"
#include "ui/GradientList.h"
#include "ui/GridLayoutGroupEx.h"
#include "ui/HeadAnimator.h"
#include "ui/InlieSpriteText.h"
#include "ui/InlieText.h"
#include "ui/LayerOrder.h"
#include "ui/ListComponentTypes.h"
#include "ui/MaskClipRect.h"
#include "ui/MeshClipRect.h"
#include "ui/LineSpriteManager.h"
#include "ui/NumberText.h"
#include "ui/OrvaneAniFinishHandler.h"
#include "ui/OrvaneDynamicLayer.h"
#include "ui/OrvaneImgMirrorScript.h"
#include "ui/OrvaneMirrorScript.h"
#include "ui/OrvaneOutlineShadowEffect.h"
#include "ui/OrvaneTBGradientScript.h"
#include "ui/OrvaneTextGradientColorScript.h"
#include "ui/OutlineShaderEffect.h"
#include "ui/OrvanePressAndDragScript.h"
#include "platform/skeleton/AtlasAsset.h"
#include "ui/SpineFontComponent.h"
#include "ui/ScrollListComponentTypes.h"
#include "ui/SpriteAsset.h"
#include "ui/SpriteGraphic.h"
#include "ui/SpriteMeshManager.h"
#include "ui/SpriteTextClickLogger.h"
#include "ui/TestText.h"
#include "ui/PictureComponentTypes.h"
#include "ui/QGradBlurAnim.h"
#include "ui/RTMaterialClip.h"
#include "ui/RoundRect.h"
#include "ui/TextBubbleAutoSize.h"
#include "ui/TextSpacing.h"
#include "ui/TypewriterText.h"
#include "ui/UICameraMatrix.h"
#include "ui/UIFieldValues.h"
#include "ui/UIFollowTarget.h"
#include "ui/VellicorRenderLayChange.h"
#include "ui/VoiceButtonEX.h"

namespace club {

namespace {

namespace fv = engine::field_values;
using nlohmann::json;
using engine::TemplateReader;
using engine::TemplateWriter;

// A text field that may be stored as null (no text), which is not the empty text.
std::optional<std::string> NullableText(const json& f, const char* key, const std::optional<std::string>& fallback) {
  if (auto it = f.find(key); it != f.end() && it->is_null()) return std::nullopt;
  return fv::String(f, key, fallback.value_or(""));
}

json NullableJson(const std::optional<std::string>& text) {
  return text ? json(*text) : json(nullptr);
}

void ReadButtonBase(GameUI::ButtonBase& b, const json& f, TemplateReader& r) {
  engine::UI::ReadButtonFields(b, f, r);
  b.duration = fv::Float(f, "duration", b.duration);
}

void WriteButtonBase(const GameUI::ButtonBase& b, json& f, TemplateWriter& w) {
  engine::UI::WriteButtonFields(b, f, w);
  f["duration"] = b.duration;
}

void RegisterEventComponents() {
  engine::ComponentFields::Register<EventTriggerListener>("EventTriggerListener", nullptr, nullptr);
  engine::ComponentFields::Register<OrvanePressAndDragScript>(
      "OrvanePressAndDragScript",
      [](OrvanePressAndDragScript& c, const json& f, TemplateReader& r) {
        engine::Ref<OrvanePressAndDragScript> self(&c);
        engine::UI::ReadObjectReference<engine::UI::Slider>(f, "slider", r, [self](engine::UI::Slider* slider) {
          if (OrvanePressAndDragScript* target = self.Get()) target->slider = slider;
        });
      },
      [](const OrvanePressAndDragScript& c, json& f, TemplateWriter& w) { f["slider"] = w.Object(c.slider.Get()); });
  engine::ComponentFields::Register<OrvaneAniFinishHandler>("OrvaneAniFinishHandler", nullptr, nullptr);
  engine::AnimationEventMethods::Register<OrvaneAniFinishHandler>("AniFinish",
                                                                  [](OrvaneAniFinishHandler& c) { c.AniFinish(); });
  engine::StateMachineBehaviour::Register<HeadAnimator>("HeadAnimator");
}

void RegisterButtons() {
  engine::ComponentFields::Register<GameUI::ButtonBase>("GameUI.ButtonBase", &ReadButtonBase, &WriteButtonBase);
  engine::ComponentFields::Register<GameUI::ButtonColor>(
      "GameUI.ButtonColor",
      [](GameUI::ButtonColor& c, const json& f, TemplateReader& r) {
        ReadButtonBase(c, f, r);
        c.pressColor = fv::ColorValue(f, "pressColor", c.pressColor);
        c.recursive = fv::Bool(f, "recursive", c.recursive);
      },
      [](const GameUI::ButtonColor& c, json& f, TemplateWriter& w) {
        WriteButtonBase(c, f, w);
        f["pressColor"] = fv::ToJson(c.pressColor);
        f["recursive"] = c.recursive;
      });
  engine::ComponentFields::Register<GameUI::ButtonScale>(
      "GameUI.ButtonScale",
      [](GameUI::ButtonScale& c, const json& f, TemplateReader& r) {
        ReadButtonBase(c, f, r);
        c.pressScale = fv::Vector3Value(f, "pressScale", c.pressScale);
        c.m_AnimationCurveUp = ui_fields::Curve(f, "m_AnimationCurveUp", c.m_AnimationCurveUp);
      },
      [](const GameUI::ButtonScale& c, json& f, TemplateWriter& w) {
        WriteButtonBase(c, f, w);
        f["pressScale"] = fv::ToJson(c.pressScale);
        f["m_AnimationCurveUp"] = ui_fields::ToJson(c.m_AnimationCurveUp);
      });
  engine::ComponentFields::Register<GameUI::ButtonTween>(
      "GameUI.ButtonTween",
      [](GameUI::ButtonTween& c, const json& f, TemplateReader&) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        c.m_IsColor = fv::Bool(f, "m_IsColor", c.m_IsColor);
        c.pressColor = fv::ColorValue(f, "pressColor", c.pressColor);
        c.recursive = fv::Bool(f, "recursive", c.recursive);
        c.m_IsSacle = fv::Bool(f, "m_IsSacle", c.m_IsSacle);
        c.pressScale = fv::Vector3Value(f, "pressScale", c.pressScale);
        c.m_AnimationCurveUp = ui_fields::Curve(f, "m_AnimationCurveUp", c.m_AnimationCurveUp);
      },
      [](const GameUI::ButtonTween& c, json& f, TemplateWriter&) {
        f["enabled"] = c.IsEnabled();
        f["m_IsColor"] = c.m_IsColor;
        f["pressColor"] = fv::ToJson(c.pressColor);
        f["recursive"] = c.recursive;
        f["m_IsSacle"] = c.m_IsSacle;
        f["pressScale"] = fv::ToJson(c.pressScale);
        f["m_AnimationCurveUp"] = ui_fields::ToJson(c.m_AnimationCurveUp);
      });
  engine::ComponentFields::Register<VoiceButtonEX>(
      "VoiceButtonEX",
      [](VoiceButtonEX& c, const json& f, TemplateReader& r) {
        engine::UI::ReadSelectableFields(c, f, r);
        c.m_VoiceName = fv::String(f, "m_VoiceName", c.m_VoiceName);
        engine::UI::ReadEventCalls(c.GetOnClick(), f, "m_OnClick", r);
      },
      [](const VoiceButtonEX& c, json& f, TemplateWriter& w) {
        engine::UI::WriteSelectableFields(c, f, w);
        f["m_VoiceName"] = c.m_VoiceName;
        f["m_OnClick"] = engine::UI::WriteEventCalls(c.GetOnClick(), w);
      });
}

void RegisterLayouts() {
  engine::ComponentFields::Register<GridLayoutGroupEx>(
      "GridLayoutGroupEx",
      [](GridLayoutGroupEx& c, const json& f, TemplateReader& r) {
        if (const auto* grid = engine::ComponentFields::Find("engine.UI.GridLayoutGroup")) grid->read(c, f, r);
        c.m_ReverseOrder = fv::Bool(f, "m_ReverseOrder", c.m_ReverseOrder);
      },
      [](const GridLayoutGroupEx& c, json& f, TemplateWriter& w) {
        if (const auto* grid = engine::ComponentFields::Find("engine.UI.GridLayoutGroup")) grid->write(c, f, w);
        f["m_ReverseOrder"] = c.m_ReverseOrder;
      });
}

void RegisterTextAndFollow() {
  engine::ComponentFields::Register<TextBubbleAutoSize>(
      "TextBubbleAutoSize",
      [](TextBubbleAutoSize& c, const json& f, TemplateReader&) {
        c.m_offset_x = fv::Float(f, "m_offset_x", c.m_offset_x);
        c.m_offset_y = fv::Float(f, "m_offset_y", c.m_offset_y);
        c.m_min_size = fv::Float(f, "m_min_size", c.m_min_size);
        c.m_text_offset = fv::Float(f, "m_text_offset", c.m_text_offset);
        c.m_iscenter = fv::Bool(f, "m_iscenter", c.m_iscenter);
        c.m_multline = fv::Bool(f, "m_multline", c.m_multline);
        c.m_isFlip = fv::Bool(f, "m_isFlip", c.m_isFlip);
        c.m_Lower_corner_alignment = fv::Bool(f, "m_Lower_corner_alignment", c.m_Lower_corner_alignment);
      },
      [](const TextBubbleAutoSize& c, json& f, TemplateWriter&) {
        f["m_offset_x"] = c.m_offset_x;
        f["m_offset_y"] = c.m_offset_y;
        f["m_min_size"] = c.m_min_size;
        f["m_text_offset"] = c.m_text_offset;
        f["m_iscenter"] = c.m_iscenter;
        f["m_multline"] = c.m_multline;
        f["m_isFlip"] = c.m_isFlip;
        f["m_Lower_corner_alignment"] = c.m_Lower_corner_alignment;
      });
  engine::ComponentFields::Register<UIFollowTarget>("UIFollowTarget", nullptr, nullptr);
  engine::ComponentFields::Register<NumberText>(
      "NumberText",
      [](NumberText& c, const json& f, TemplateReader& r) {
        engine::Ref<NumberText> self(&c);
        engine::UI::ReadObjectReference<engine::UI::Text>(f, "m_TextNum", r, [self](engine::UI::Text* text) {
          if (NumberText* target = self.Get()) target->m_TextNum = text;
        });
      },
      [](const NumberText& c, json& f, TemplateWriter& w) { f["m_TextNum"] = w.Object(c.m_TextNum.Get()); });
}

void RegisterLayers() {
  engine::ComponentFields::Register<LayerOrder>(
      "LayerOrder",
      [](LayerOrder& c, const json& f, TemplateReader&) {
        c.layerName = NullableText(f, "layerName", c.layerName);
        c.order = fv::Int(f, "order", c.order);
        c.isUI = fv::Bool(f, "isUI", c.isUI);
      },
      [](const LayerOrder& c, json& f, TemplateWriter&) {
        f["layerName"] = NullableJson(c.layerName);
        f["order"] = c.order;
        f["isUI"] = c.isUI;
      });
  engine::ComponentFields::Register<OrvaneDynamicLayer>(
      "OrvaneDynamicLayer",
      [](OrvaneDynamicLayer& c, const json& f, TemplateReader&) {
        c.AutoUpdateLayer = fv::Bool(f, "AutoUpdateLayer", c.AutoUpdateLayer);
      },
      [](const OrvaneDynamicLayer& c, json& f, TemplateWriter&) { f["AutoUpdateLayer"] = c.AutoUpdateLayer; });
  engine::ComponentFields::Register<VellicorRenderLayChange>(
      "VellicorRenderLayChange",
      [](VellicorRenderLayChange& c, const json& f, TemplateReader&) {
        c.orderLayer = fv::Int(f, "orderLayer", c.orderLayer);
        c.renderQueue = fv::Int(f, "renderQueue", c.renderQueue);
        c.recursive = fv::Bool(f, "recursive", c.recursive);
      },
      [](const VellicorRenderLayChange& c, json& f, TemplateWriter&) {
        f["orderLayer"] = c.orderLayer;
        f["renderQueue"] = c.renderQueue;
        f["recursive"] = c.recursive;
      });
}

// The toolkit's own text fields, for texts derived from it, and the link click listeners stored
// under `clickKey`.
template <class T>
void RegisterLinkText(const char* name, const char* clickKey) {
  engine::ComponentFields::Register<T>(
      name,
      [clickKey](T& c, const json& f, TemplateReader& r) {
        if (const auto* text = engine::ComponentFields::Find("engine.UI.Text")) text->read(c, f, r);
        engine::UI::ReadEventCalls(c.onHrefClick(), f, clickKey, r);
      },
      [clickKey](const T& c, json& f, TemplateWriter& w) {
        if (const auto* text = engine::ComponentFields::Find("engine.UI.Text")) text->write(c, f, w);
        f[clickKey] = engine::UI::WriteEventCalls(c.onHrefClick(), w);
      });
}

using engine::UI::ReadReferenceMember;

// Unlike ReadReferenceMember, any stored value is looked up and an object of another type is
// taken as null without a warning.
void ReadGameObjectRef(const json& f, const char* key, TemplateReader& r, engine::Ref<engine::GameObject>& field,
                       engine::Component& owner) {
  auto it = f.find(key);
  if (it == f.end()) return;
  if (it->is_null()) {
    field = nullptr;
    return;
  }
  engine::Ref<engine::Component> self(&owner);
  r.Object(*it, [self, &field](engine::Object* target) {
    if (self != nullptr) field = dynamic_cast<engine::GameObject*>(target);
  });
}

void RegisterInlineTexts() {
  engine::DataAssetTypes::Register<SpriteAsset>("SpriteAsset");
  engine::ComponentFields::Register<SpriteGraphic>(
      "SpriteGraphic",
      [](SpriteGraphic& c, const json& f, TemplateReader& r) {
        if (auto it = f.find("m_spriteAsset"); it != f.end()) c.m_spriteAsset = r.Asset<SpriteAsset>(*it);
      },
      [](const SpriteGraphic& c, json& f, TemplateWriter& w) { f["m_spriteAsset"] = w.Asset(c.m_spriteAsset.get()); });
  engine::ComponentFields::Register<SpriteMeshManager>("SpriteMeshManager", nullptr, nullptr);
  // The click listeners stored with the template, under each class's own field name.
  RegisterLinkText<InlieSpriteText>("InlieSpriteText", "m_onHrefClick");
  RegisterLinkText<InlieText>("InlieText", "m_OnHrefClick");
  RegisterLinkText<TestText>("TestText", "m_OnHrefClick");
  engine::ComponentFields::Register<InlieTextClickLogger>("InlieTextClickLogger", nullptr, nullptr);
  engine::ComponentFields::Register<SpriteTextClickLogger>("SpriteTextClickLogger", nullptr, nullptr);
  engine::ComponentFields::Register<TypewriterText>(
      "TypewriterText",
      [](TypewriterText& c, const json& f, TemplateReader& r) {
        c.charsPerSecond = fv::Int(f, "charsPerSecond", c.charsPerSecond);
        engine::UI::ReadEventCalls(c.myEvent, f, "myEvent", r);
      },
      [](const TypewriterText& c, json& f, TemplateWriter& w) {
        f["charsPerSecond"] = c.charsPerSecond;
        f["myEvent"] = engine::UI::WriteEventCalls(c.myEvent, w);
      });
  auto readDemo = [](ChatDemo& c, const json& f, TemplateReader& r) {
    ReadReferenceMember(c, &ChatDemo::inputText, f, "inputText", r);
    ReadReferenceMember(c, &ChatDemo::sendBtn, f, "sendBtn", r);
    ReadReferenceMember(c, &ChatDemo::scrollbarVertical, f, "scrollbarVertical", r);
    ReadGameObjectRef(f, "emojiPanel", r, c.emojiPanel, c);
    ReadReferenceMember(c, &ChatDemo::emojiButton, f, "emojiButton", r);
    ReadGameObjectRef(f, "goRightBubble", r, c.goRightBubble, c);
    ReadGameObjectRef(f, "goLeftBubble", r, c.goLeftBubble, c);
    ReadGameObjectRef(f, "goContent", r, c.goContent, c);
  };
  auto writeDemo = [](const ChatDemo& c, json& f, TemplateWriter& w) {
    f["inputText"] = w.Object(c.inputText.Get());
    f["sendBtn"] = w.Object(c.sendBtn.Get());
    f["scrollbarVertical"] = w.Object(c.scrollbarVertical.Get());
    f["emojiPanel"] = w.Object(c.emojiPanel.Get());
    f["emojiButton"] = w.Object(c.emojiButton.Get());
    f["goRightBubble"] = w.Object(c.goRightBubble.Get());
    f["goLeftBubble"] = w.Object(c.goLeftBubble.Get());
    f["goContent"] = w.Object(c.goContent.Get());
  };
  engine::ComponentFields::Register<InlieTextChatDemo>("InlieTextChatDemo", readDemo, writeDemo);
  engine::ComponentFields::Register<SpriteTextChatDemo>("SpriteTextChatDemo", readDemo, writeDemo);
  engine::ComponentFields::Register<LineSpriteManager>(
      "LineSpriteManager",
      [](LineSpriteManager& c, const json& f, TemplateReader& r) {
        if (auto it = f.find("m_spriteAsset"); it != f.end()) c.m_spriteAsset = r.Asset<SpriteAsset>(*it);
      },
      [](const LineSpriteManager& c, json& f, TemplateWriter& w) {
        f["m_spriteAsset"] = w.Asset(c.m_spriteAsset.get());
      });
  engine::ComponentFields::Register<LineSpriteDemo>(
      "LineSpriteDemo",
      [](LineSpriteDemo& c, const json& f, TemplateReader& r) { ReadReferenceMember(c, &LineSpriteDemo::lsManager, f, "lsManager", r); },
      [](const LineSpriteDemo& c, json& f, TemplateWriter& w) { f["lsManager"] = w.Object(c.lsManager.Get()); });
}

template <class T>
void RegisterSpacing(const char* name) {
  engine::ComponentFields::Register<T>(
      name,
      [](T& c, const json& f, TemplateReader&) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        c.Spacing = fv::Float(f, "Spacing", c.Spacing);
      },
      [](const T& c, json& f, TemplateWriter&) {
        f["enabled"] = c.IsEnabled();
        f["Spacing"] = c.Spacing;
      });
}

void RegisterMeshEffects() {
  RegisterSpacing<TextSpacing>("TextSpacing");
  RegisterSpacing<WordSpace>("WordSpace");
  engine::ComponentFields::Register<OrvaneOutlineShadowEffect>(
      "OrvaneOutlineShadowEffect",
      [](OrvaneOutlineShadowEffect& c, const json& f, TemplateReader&) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        c.m_OutlineEffectColor = fv::ColorValue(f, "m_OutlineEffectColor", c.m_OutlineEffectColor);
        c.SetOutlineEffectDistance(fv::Vector2Value(f, "m_OutlineEffectDistance", c.m_OutlineEffectDistance));
        c.m_OutlineUseGraphicAlpha = fv::Bool(f, "m_OutlineUseGraphicAlpha", c.m_OutlineUseGraphicAlpha);
        c.m_ShadowEffectColor = fv::ColorValue(f, "m_ShadowEffectColor", c.m_ShadowEffectColor);
        c.SetShadowEffectDistance(fv::Vector2Value(f, "m_ShadowEffectDistance", c.m_ShadowEffectDistance));
        c.m_ShadowUseGraphicAlpha = fv::Bool(f, "m_ShadowUseGraphicAlpha", c.m_ShadowUseGraphicAlpha);
      },
      [](const OrvaneOutlineShadowEffect& c, json& f, TemplateWriter&) {
        f["enabled"] = c.IsEnabled();
        f["m_OutlineEffectColor"] = fv::ToJson(c.m_OutlineEffectColor);
        f["m_OutlineEffectDistance"] = fv::ToJson(c.m_OutlineEffectDistance);
        f["m_OutlineUseGraphicAlpha"] = c.m_OutlineUseGraphicAlpha;
        f["m_ShadowEffectColor"] = fv::ToJson(c.m_ShadowEffectColor);
        f["m_ShadowEffectDistance"] = fv::ToJson(c.m_ShadowEffectDistance);
        f["m_ShadowUseGraphicAlpha"] = c.m_ShadowUseGraphicAlpha;
      });
  engine::ComponentFields::Register<OrvaneTBGradientScript>(
      "OrvaneTBGradientScript",
      [](OrvaneTBGradientScript& c, const json& f, TemplateReader&) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        c.topColor = fv::Color32Value(f, "topColor", c.topColor);
        c.bottomColor = fv::Color32Value(f, "bottomColor", c.bottomColor);
      },
      [](const OrvaneTBGradientScript& c, json& f, TemplateWriter&) {
        f["enabled"] = c.IsEnabled();
        f["topColor"] = fv::ToJson(c.topColor);
        f["bottomColor"] = fv::ToJson(c.bottomColor);
      });
  engine::ComponentFields::Register<TessorLua::UI::Extension::OrvaneTextGradientColorScript>(
      "TessorLua.UI.Extension.OrvaneTextGradientColorScript",
      [](TessorLua::UI::Extension::OrvaneTextGradientColorScript& c, const json& f, TemplateReader&) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        c.gradientColor = fv::GradientValue(f, "gradientColor", c.gradientColor);
        c.isVertical = fv::Bool(f, "isVertical", c.isVertical);
        c.isMultiplyTextColor = fv::Bool(f, "isMultiplyTextColor", c.isMultiplyTextColor);
      },
      [](const TessorLua::UI::Extension::OrvaneTextGradientColorScript& c, json& f, TemplateWriter&) {
        f["enabled"] = c.IsEnabled();
        f["gradientColor"] = fv::ToJson(c.gradientColor);
        f["isVertical"] = c.isVertical;
        f["isMultiplyTextColor"] = c.isMultiplyTextColor;
      });
  engine::DataAssetTypes::Register<GradientList>("GradientList");
  engine::ComponentFields::Register<FontGradient>(
      "FontGradient",
      [](FontGradient& c, const json& f, TemplateReader& r) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        c._gradientType = fv::EnumValue(f, "_gradientType", c._gradientType, 3);
        c._blendMode = fv::EnumValue(f, "_blendMode", c._blendMode, 3);
        c._offset = fv::Float(f, "_offset", c._offset);
        if (auto it = f.find("_effectGradient"); it != f.end()) {
          c._effectGradient = it->is_null() ? nullptr
                                            : std::make_shared<engine::Gradient>(
                                                  fv::GradientValue(f, "_effectGradient", engine::Gradient()));
        }
        if (auto it = f.find("gradientList"); it != f.end()) c.gradientList = r.Asset<GradientList>(*it);
        c.gradientIndex = fv::Int(f, "gradientIndex", c.gradientIndex);
      },
      [](const FontGradient& c, json& f, TemplateWriter& w) {
        f["enabled"] = c.IsEnabled();
        f["_gradientType"] = static_cast<int>(c._gradientType);
        f["_blendMode"] = static_cast<int>(c._blendMode);
        f["_offset"] = c._offset;
        f["_effectGradient"] = c._effectGradient ? fv::ToJson(*c._effectGradient) : json();
        f["gradientList"] = w.Asset(c.gradientList.get());
        f["gradientIndex"] = c.gradientIndex;
      });
}

void RegisterMirrors() {
  engine::ComponentFields::Register<OrvaneImgMirrorScript>(
      "OrvaneImgMirrorScript",
      [](OrvaneImgMirrorScript& c, const json& f, TemplateReader&) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        c.SetMirrorMode(fv::EnumValue(f, "mirrorMode", c.mirrorMode, 5));
      },
      [](const OrvaneImgMirrorScript& c, json& f, TemplateWriter&) {
        f["enabled"] = c.IsEnabled();
        f["mirrorMode"] = static_cast<int>(c.mirrorMode);
      });
  engine::ComponentFields::Register<OrvaneMirrorScript>(
      "OrvaneMirrorScript",
      [](OrvaneMirrorScript& c, const json& f, TemplateReader&) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        c.SetMirrorType(fv::EnumValue(f, "m_MirrorType", c.m_MirrorType, 3));
      },
      [](const OrvaneMirrorScript& c, json& f, TemplateWriter&) {
        f["enabled"] = c.IsEnabled();
        f["m_MirrorType"] = static_cast<int>(c.m_MirrorType);
      });
}

void RegisterShaderOutline() {
  engine::ComponentFields::Register<OutlineShaderEffect>(
      "OutlineShaderEffect",
      [](OutlineShaderEffect& c, const json& f, TemplateReader&) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        c.OutlineColor = fv::ColorValue(f, "OutlineColor", c.OutlineColor);
        c.OutlineWidth = fv::Float(f, "OutlineWidth", c.OutlineWidth);
      },
      [](const OutlineShaderEffect& c, json& f, TemplateWriter&) {
        f["enabled"] = c.IsEnabled();
        f["OutlineColor"] = fv::ToJson(c.OutlineColor);
        f["OutlineWidth"] = c.OutlineWidth;
      });
}

void RegisterClipping() {
  engine::ComponentFields::Register<RTMaterialClip>(
      "RTMaterialClip",
      [](RTMaterialClip& c, const json& f, TemplateReader& r) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        engine::UI::ReadReferenceMember(c, &RTMaterialClip::m_rectTrans, f, "m_rectTrans", r);
        engine::UI::ReadReferenceMember(c, &RTMaterialClip::m_image, f, "m_image", r);
      },
      [](const RTMaterialClip& c, json& f, TemplateWriter& w) {
        f["enabled"] = c.IsEnabled();
        f["m_rectTrans"] = w.Object(c.m_rectTrans.Get());
        f["m_image"] = w.Object(c.m_image.Get());
      });
  engine::ComponentFields::Register<MeshClipRect>(
      "MeshClipRect", [](MeshClipRect& c, const json& f, TemplateReader&) { c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled())); },
      [](const MeshClipRect& c, json& f, TemplateWriter&) { f["enabled"] = c.IsEnabled(); });
  engine::ComponentFields::Register<MaskClipRect>(
      "MaskClipRect",
      [](MaskClipRect& c, const json& f, TemplateReader& r) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        engine::UI::ReadReferenceMember(c, &MaskClipRect::mask, f, "mask", r);
      },
      [](const MaskClipRect& c, json& f, TemplateWriter& w) {
        f["enabled"] = c.IsEnabled();
        f["mask"] = w.Object(c.mask.Get());
      });
  engine::ComponentFields::Register<UICameraMatrix>(
      "UICameraMatrix",
      [](UICameraMatrix& c, const json& f, TemplateReader&) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        c.fov = fv::Float(f, "fov", c.fov);
        c.zn = fv::Float(f, "zn", c.zn);
        c.zf = fv::Float(f, "zf", c.zf);
      },
      [](const UICameraMatrix& c, json& f, TemplateWriter&) {
        f["enabled"] = c.IsEnabled();
        f["fov"] = c.fov;
        f["zn"] = c.zn;
        f["zf"] = c.zf;
      });
}

void RegisterMaterialTweens() {
  engine::ComponentFields::Register<QGradBlurAnim>(
      "QGradBlurAnim",
      [](QGradBlurAnim& c, const json& f, TemplateReader&) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        c.m_ColorFrom = fv::ColorValue(f, "m_ColorFrom", c.m_ColorFrom);
        c.m_ColorTo = fv::ColorValue(f, "m_ColorTo", c.m_ColorTo);
        c.m_SizeFrom = fv::Float(f, "m_SizeFrom", c.m_SizeFrom);
        c.m_SizeTo = fv::Float(f, "m_SizeTo", c.m_SizeTo);
        c.m_Duration = fv::Float(f, "m_Duration", c.m_Duration);
      },
      [](const QGradBlurAnim& c, json& f, TemplateWriter&) {
        f["enabled"] = c.IsEnabled();
        f["m_ColorFrom"] = fv::ToJson(c.m_ColorFrom);
        f["m_ColorTo"] = fv::ToJson(c.m_ColorTo);
        f["m_SizeFrom"] = c.m_SizeFrom;
        f["m_SizeTo"] = c.m_SizeTo;
        f["m_Duration"] = c.m_Duration;
      });
  engine::ComponentFields::Register<GradientColorTween>(
      "GradientColorTween",
      [](GradientColorTween& c, const json& f, TemplateReader& r) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        engine::UI::ReadReferenceMember(c, &GradientColorTween::mOrvaneTbGradientScript, f, "mOrvaneTbGradientScript", r);
        c.m_Duration_Change1 = fv::Float(f, "m_Duration_Change1", c.m_Duration_Change1);
        c.m_Color_Change1_Top_From = fv::ColorValue(f, "m_Color_Change1_Top_From", c.m_Color_Change1_Top_From);
        c.m_Color_Change1_Top_To = fv::ColorValue(f, "m_Color_Change1_Top_To", c.m_Color_Change1_Top_To);
        c.m_Color_Change1_Bottom_From = fv::ColorValue(f, "m_Color_Change1_Bottom_From", c.m_Color_Change1_Bottom_From);
        c.m_Color_Change1_Bottom_To = fv::ColorValue(f, "m_Color_Change1_Bottom_To", c.m_Color_Change1_Bottom_To);
        c.m_Duration_Change2 = fv::Float(f, "m_Duration_Change2", c.m_Duration_Change2);
        c.m_Color_Change2_Top_From = fv::ColorValue(f, "m_Color_Change2_Top_From", c.m_Color_Change2_Top_From);
        c.m_Color_Change2_Top_To = fv::ColorValue(f, "m_Color_Change2_Top_To", c.m_Color_Change2_Top_To);
        c.m_Color_Change2_Bottom_From = fv::ColorValue(f, "m_Color_Change2_Bottom_From", c.m_Color_Change2_Bottom_From);
        c.m_Color_Change2_Bottom_To = fv::ColorValue(f, "m_Color_Change2_Bottom_To", c.m_Color_Change2_Bottom_To);
      },
      [](const GradientColorTween& c, json& f, TemplateWriter& w) {
        f["enabled"] = c.IsEnabled();
        f["mOrvaneTbGradientScript"] = w.Object(c.mOrvaneTbGradientScript.Get());
        f["m_Duration_Change1"] = c.m_Duration_Change1;
        f["m_Color_Change1_Top_From"] = fv::ToJson(c.m_Color_Change1_Top_From);
        f["m_Color_Change1_Top_To"] = fv::ToJson(c.m_Color_Change1_Top_To);
        f["m_Color_Change1_Bottom_From"] = fv::ToJson(c.m_Color_Change1_Bottom_From);
        f["m_Color_Change1_Bottom_To"] = fv::ToJson(c.m_Color_Change1_Bottom_To);
        f["m_Duration_Change2"] = c.m_Duration_Change2;
        f["m_Color_Change2_Top_From"] = fv::ToJson(c.m_Color_Change2_Top_From);
        f["m_Color_Change2_Top_To"] = fv::ToJson(c.m_Color_Change2_Top_To);
        f["m_Color_Change2_Bottom_From"] = fv::ToJson(c.m_Color_Change2_Bottom_From);
        f["m_Color_Change2_Bottom_To"] = fv::ToJson(c.m_Color_Change2_Bottom_To);
      });
  engine::AnimationEventMethods::Register<GradientColorTween>("DoChangeColor1",
                                                              [](GradientColorTween& c) { c.DoChangeColor1(); });
  engine::AnimationEventMethods::Register<GradientColorTween>("DoChangeColor2",
                                                              [](GradientColorTween& c) { c.DoChangeColor2(); });
  engine::ComponentFields::Register<CaptureBlur>(
      "CaptureBlur",
      [](CaptureBlur& c, const json& f, TemplateReader& r) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        engine::UI::ReadReferenceMember(c, &CaptureBlur::rImg, f, "rImg", r);
        if (auto it = f.find("material"); it != f.end()) c.material = r.Asset<engine::Material>(*it);
        c.DownSampleNum = fv::Int(f, "DownSampleNum", c.DownSampleNum);
        c.BlurSpreadSize = fv::Float(f, "BlurSpreadSize", c.BlurSpreadSize);
        c.BlurIterations = fv::Int(f, "BlurIterations", c.BlurIterations);
      },
      [](const CaptureBlur& c, json& f, TemplateWriter& w) {
        f["enabled"] = c.IsEnabled();
        f["rImg"] = w.Object(c.rImg.Get());
        f["material"] = w.Asset(c.material.get());
        f["DownSampleNum"] = c.DownSampleNum;
        f["BlurSpreadSize"] = c.BlurSpreadSize;
        f["BlurIterations"] = c.BlurIterations;
      });
  engine::ComponentFields::Register<FloatTextAnimController>(
      "FloatTextAnimController",
      [](FloatTextAnimController& c, const json& f, TemplateReader&) {
        c.SetEnabled(fv::Bool(f, "enabled", c.IsEnabled()));
        c.m_fAlpha = fv::Float(f, "m_fAlpha", c.m_fAlpha);
      },
      [](const FloatTextAnimController& c, json& f, TemplateWriter&) {
        f["enabled"] = c.IsEnabled();
        f["m_fAlpha"] = c.m_fAlpha;
      });
}

void RegisterShapedImages() {
  engine::ComponentFields::Register<CircleImage>(
      "CircleImage",
      [](CircleImage& c, const json& f, TemplateReader& r) {
        engine::UI::ReadImageFields(c, f, r);
        c.SetSegmentCount(fv::Int(f, "segmentCount", c.segmentCount));
        c.fillPercent = fv::Int(f, "fillPercent", c.fillPercent);
      },
      [](const CircleImage& c, json& f, TemplateWriter& w) {
        engine::UI::WriteImageFields(c, f, w);
        f["segmentCount"] = c.segmentCount;
        f["fillPercent"] = c.fillPercent;
      });
  engine::ComponentFields::Register<RoundRect>(
      "RoundRect",
      [](RoundRect& c, const json& f, TemplateReader& r) {
        engine::UI::ReadImageFields(c, f, r);
        c.SetRadius(fv::Float(f, "m_Radius", c.m_Radius));
      },
      [](const RoundRect& c, json& f, TemplateWriter& w) {
        engine::UI::WriteImageFields(c, f, w);
        f["m_Radius"] = c.m_Radius;
      });
}

void RegisterSpineFont() {
  engine::ComponentFields::Register<SpineFontComponent>(
      "SpineFontComponent",
      [](SpineFontComponent& c, const json& f, TemplateReader& r) {
        engine::UI::ReadGraphicFields(c, f, r);
        if (auto it = f.find("atlasAsset"); it != f.end()) c.atlasAsset = r.Asset<skeleton::AtlasAsset>(*it);
        if (auto it = f.find("regionMap"); it != f.end()) {
          if (!it->is_array()) throw std::runtime_error("regionMap is not a list");
          auto map = std::make_shared<SpineFontComponent::RegionList>();
          for (const json& entry : *it) {
            if (!entry.is_object()) throw std::runtime_error("a regionMap entry is not an object");
            const int c = fv::Int(entry, "c", 0);
            if (c < 0 || c > 0xFFFF) throw std::runtime_error("a regionMap character is out of range");
            map->Add({static_cast<char16_t>(c), fv::String(entry, "region", "")});
          }
          c.regionMap = std::move(map);
        }
        c.alignment = fv::EnumValue(f, "alignment", c.alignment, 9);
        c.space = fv::Vector2Value(f, "space", c.space);
        c.fontScale = fv::Float(f, "fontScale", c.fontScale);
        c.bestFit = fv::Bool(f, "bestFit", c.bestFit);
        c.bestFitMax = fv::Float(f, "bestFitMax", c.bestFitMax);
        c.str = NullableText(f, "str", c.str);
      },
      [](const SpineFontComponent& c, json& f, TemplateWriter& w) {
        engine::UI::WriteGraphicFields(c, f, w);
        f["atlasAsset"] = w.Asset(c.atlasAsset.get());
        json map = json::array();
        if (c.regionMap) {
          for (const CharRegion& entry : c.regionMap->items)
            map.push_back({{"c", static_cast<int>(entry.c)}, {"region", entry.region}});
        }
        f["regionMap"] = std::move(map);
        f["alignment"] = static_cast<int>(c.alignment);
        f["space"] = fv::ToJson(c.space);
        f["fontScale"] = c.fontScale;
        f["bestFit"] = c.bestFit;
        f["bestFitMax"] = c.bestFitMax;
        f["str"] = NullableJson(c.str);
      });
}

}  // namespace

void RegisterUIComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  if (types.Of<EventTriggerListener>() != nullptr) return;
  engine::UI::RegisterUITypes();
  engine::RegisterMediaTypes();
  types.Register<EventTriggerListener, engine::MonoBehaviour>("EventTriggerListener");
  types.Register<OrvanePressAndDragScript, engine::MonoBehaviour>("OrvanePressAndDragScript");
  types.Register<OrvaneAniFinishHandler, engine::MonoBehaviour>("OrvaneAniFinishHandler");
  types.Register<GameUI::ButtonBase, engine::UI::Button>("GameUI.ButtonBase");
  types.Register<GameUI::ButtonColor, GameUI::ButtonBase>("GameUI.ButtonColor");
  types.Register<GameUI::ButtonScale, GameUI::ButtonBase>("GameUI.ButtonScale");
  types.Register<GameUI::ButtonTween, engine::MonoBehaviour>("GameUI.ButtonTween");
  types.Register<VoiceButtonEX, engine::UI::Selectable>("VoiceButtonEX");
  types.Register<TextBubbleAutoSize, engine::MonoBehaviour>("TextBubbleAutoSize");
  types.Register<UIFollowTarget, engine::MonoBehaviour>("UIFollowTarget");
  types.Register<NumberText, engine::MonoBehaviour>("NumberText");
  types.Register<LayerOrder, engine::MonoBehaviour>("LayerOrder");
  types.Register<OrvaneDynamicLayer, engine::MonoBehaviour>("OrvaneDynamicLayer");
  types.Register<VellicorRenderLayChange, engine::MonoBehaviour>("VellicorRenderLayChange");
  types.Register<SpriteGraphic, engine::UI::Graphic>("SpriteGraphic");
  types.Register<SpriteMeshManager, engine::MonoBehaviour>("SpriteMeshManager");
  types.Register<InlieSpriteText, engine::UI::Text>("InlieSpriteText");
  types.Register<InlieText, engine::UI::Text>("InlieText");
  types.Register<TestText, engine::UI::Text>("TestText");
  types.Register<InlieTextClickLogger, engine::MonoBehaviour>("InlieTextClickLogger");
  types.Register<SpriteTextClickLogger, engine::MonoBehaviour>("SpriteTextClickLogger");
  types.Register<TypewriterText, engine::MonoBehaviour>("TypewriterText");
  types.Register<InlieTextChatDemo, engine::MonoBehaviour>("InlieTextChatDemo");
  types.Register<SpriteTextChatDemo, engine::MonoBehaviour>("SpriteTextChatDemo");
  types.Register<LineSpriteManager, engine::MonoBehaviour>("LineSpriteManager");
  types.Register<LineSpriteDemo, engine::MonoBehaviour>("LineSpriteDemo");
  types.Register<TextSpacing, engine::UI::BaseMeshEffect>("TextSpacing");
  types.Register<OrvaneOutlineShadowEffect, engine::UI::BaseMeshEffect>("OrvaneOutlineShadowEffect");
  types.Register<WordSpace, engine::UI::BaseMeshEffect>("WordSpace");
  types.Register<OrvaneTBGradientScript, engine::UI::BaseMeshEffect>("OrvaneTBGradientScript");
  types.Register<FontGradient, engine::UI::BaseMeshEffect>("FontGradient");
  types.Register<TessorLua::UI::Extension::OrvaneTextGradientColorScript, engine::UI::BaseMeshEffect>(
      "TessorLua.UI.Extension.OrvaneTextGradientColorScript");
  types.Register<SpineFontComponent, engine::UI::MaskableGraphic>("SpineFontComponent");
  types.Register<CircleImage, engine::UI::Image>("CircleImage");
  types.Register<OrvaneImgMirrorScript, engine::UI::BaseMeshEffect>("OrvaneImgMirrorScript");
  types.Register<OrvaneMirrorScript, engine::UI::BaseMeshEffect>("OrvaneMirrorScript");
  types.Register<OutlineShaderEffect, engine::UI::BaseMeshEffect>("OutlineShaderEffect");
  types.Register<RTMaterialClip, engine::MonoBehaviour>("RTMaterialClip");
  types.Register<MeshClipRect, engine::MonoBehaviour>("MeshClipRect");
  types.Register<MaskClipRect, engine::MonoBehaviour>("MaskClipRect");
  types.Register<UICameraMatrix, engine::MonoBehaviour>("UICameraMatrix");
  types.Register<QGradBlurAnim, engine::MonoBehaviour>("QGradBlurAnim");
  types.Register<GradientColorTween, engine::MonoBehaviour>("GradientColorTween");
  types.Register<CaptureBlur, engine::MonoBehaviour>("CaptureBlur");
  types.Register<FloatTextAnimController, engine::MonoBehaviour>("FloatTextAnimController");
  types.Register<RoundRect, engine::UI::Image>("RoundRect");
  types.Register<GridLayoutGroupEx, engine::UI::GridLayoutGroup>("GridLayoutGroupEx");
  RegisterEventComponents();
  RegisterButtons();
  RegisterTextAndFollow();
  RegisterLayers();
  RegisterInlineTexts();
  RegisterMeshEffects();
  RegisterSpineFont();
  RegisterShapedImages();
  RegisterMirrors();
  RegisterShaderOutline();
  RegisterClipping();
  RegisterMaterialTweens();
  RegisterLayouts();
  RegisterPictureComponentTypes();
  RegisterListComponentTypes();
  RegisterEffectComponentTypes();
  RegisterScrollListComponentTypes();
  engine::UI::SortingLayer::Add("UI");
}

}  // namespace club
