#include "ui/UIComponentTypes.h"

#include <nlohmann/json.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/DataAsset.h"
#include "platform/engine/assets/FieldValues.h"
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
#include "ui/CoinAnimationCSMonoBehaviour.h"
#include "ui/CoinFlyTestDriver.h"
#include "ui/ChatDemo.h"
#include "ui/EventTriggerListener.h"
#include "ui/GridLayoutGroupEx.h"
#include "ui/HeadAnimator.h"
#include "ui/InlieSpriteText.h"
#include "ui/InlieText.h"
#include "ui/LayerOrder.h"
#include "ui/LightSweepEffect.h"
#include "ui/LineSpriteManager.h"
#include "ui/NumberText.h"
#include "ui/OrvaneAniFinishHandler.h"
#include "ui/OrvaneCoinParticleSystem.h"
#include "ui/OrvaneDynamicLayer.h"
#include "ui/OrvaneOutlineShadowEffect.h"
#include "ui/OrvanePressAndDragScript.h"
#include "ui/ScrollListComponentTypes.h"
#include "ui/SpriteAsset.h"
#include "ui/SpriteGraphic.h"
#include "ui/SpriteMeshManager.h"
#include "ui/SpriteTextClickLogger.h"
#include "ui/TestText.h"
#include "ui/PictureComponentTypes.h"
#include "ui/OrvanePtcMoveScript.h"
#include "ui/PathWaypointSync.h"
#include "ui/PigIcon.h"
#include "ui/TextBubbleAutoSize.h"
#include "ui/TiltParallax.h"
#include "ui/TextSpacing.h"
#include "ui/TypewriterText.h"
#include "ui/UIFieldValues.h"
#include "ui/UIFollowTarget.h"
#include "ui/VellicorRenderLayChange.h"
#include "ui/VoiceButtonEX.h"
#include "ui/WaypointList.h"
#include "ui/WaypointMover.h"

namespace club {

namespace {

namespace fv = engine::field_values;
using nlohmann::json;
using engine::TemplateReader;
using engine::TemplateWriter;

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
        c.layerName = fv::String(f, "layerName", c.layerName);
        c.order = fv::Int(f, "order", c.order);
        c.isUI = fv::Bool(f, "isUI", c.isUI);
      },
      [](const LayerOrder& c, json& f, TemplateWriter&) {
        f["layerName"] = c.layerName;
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

// The toolkit's own text fields, for texts derived from it.
template <class T>
void RegisterLinkText(const char* name) {
  engine::ComponentFields::Register<T>(
      name,
      [](T& c, const json& f, TemplateReader& r) {
        if (const auto* text = engine::ComponentFields::Find("engine.UI.Text")) text->read(c, f, r);
      },
      [](const T& c, json& f, TemplateWriter& w) {
        if (const auto* text = engine::ComponentFields::Find("engine.UI.Text")) text->write(c, f, w);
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
  RegisterLinkText<InlieSpriteText>("InlieSpriteText");
  RegisterLinkText<InlieText>("InlieText");
  RegisterLinkText<TestText>("TestText");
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
  types.Register<GridLayoutGroupEx, engine::UI::GridLayoutGroup>("GridLayoutGroupEx");
  types.Register<OrvanePtcMoveScript, engine::MonoBehaviour>("OrvanePtcMoveScript");
  types.Register<OrvaneCoinParticleSystem, engine::MonoBehaviour>("OrvaneCoinParticleSystem");
  types.Register<CoinAnimationCSMonoBehaviour, engine::MonoBehaviour>("CoinAnimationCSMonoBehaviour");
  types.Register<CoinFlyTestDriver, engine::MonoBehaviour>("CoinFlyTestDriver");
  types.Register<OrvaneFlashLogoEffectScript, engine::MonoBehaviour>("OrvaneFlashLogoEffectScript");
  types.Register<FlashLightSweep, engine::MonoBehaviour>("FlashLightSweep");
  types.Register<OrvaneLogoEffectMonoBehaviour, engine::MonoBehaviour>("OrvaneLogoEffectMonoBehaviour");
  types.Register<LogoLightSweep, engine::MonoBehaviour>("LogoLightSweep");
  types.Register<TiltParallax, engine::MonoBehaviour>("TiltParallax");
  types.Register<WaypointList, engine::MonoBehaviour>("WaypointList");
  types.Register<WaypointMover, engine::MonoBehaviour>("WaypointMover");
  types.Register<PathWaypointSync, engine::MonoBehaviour>("PathWaypointSync");
  types.Register<PigIcon, engine::MonoBehaviour>("PigIcon");
  RegisterEventComponents();
  RegisterButtons();
  RegisterTextAndFollow();
  RegisterLayers();
  RegisterInlineTexts();
  RegisterMeshEffects();
  RegisterLayouts();
  RegisterPictureComponentTypes();
  RegisterScrollListComponentTypes();
  engine::UI::SortingLayer::Add("UI");
}

}  // namespace club
