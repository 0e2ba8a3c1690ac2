/*
 * Makes the UI components known to the engine, by class and base in the type registry and by
 * template fields in tables that both read and write JSON. RegisterUIComponentTypes is the entry
 * point: it registers the engine's types, then the classes here, then their fields through the
 * helpers above it, and last calls the registration functions of the picture, list, effect and
 * scroll groups. The helpers share small builders for events, links and button fields. A repeated
 * call finds the first class already registered and returns.
 */
#include "ui/UIComponentTypes.h"

#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/DataAsset.h"
#include "platform/engine/assets/FieldTable.h"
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
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/UIComponentFields.h"
#include "platform/engine/ui/UITypes.h"
#include "ui/input/ButtonBase.h"
#include "ui/input/ButtonColor.h"
#include "ui/input/ButtonScale.h"
#include "ui/input/ButtonTween.h"
#include "ui/effects/CaptureBlur.h"
#include "ui/text/ChatDemo.h"
#include "ui/effects/CircleImage.h"
#include "ui/motion/EffectComponentTypes.h"
#include "ui/input/EventTriggerListener.h"
#include "ui/text/FloatTextAnimController.h"
#include "ui/effects/FontGradient.h"
#include "ui/text/GradientColorTween.h"
#include "ui/effects/GradientList.h"
#include "ui/lists/GridLayoutGroupEx.h"
#include "ui/motion/HeadAnimator.h"
#include "ui/text/InlieSpriteText.h"
#include "ui/text/InlieText.h"
#include "ui/widgets/LayerOrder.h"
#include "ui/lists/ListComponentTypes.h"
#include "ui/effects/MaskClipRect.h"
#include "ui/effects/MeshClipRect.h"
#include "ui/text/LineSpriteManager.h"
#include "ui/text/NumberText.h"
#include "ui/motion/OrvaneAniFinishHandler.h"
#include "ui/widgets/OrvaneDynamicLayer.h"
#include "ui/effects/OrvaneImgMirrorScript.h"
#include "ui/effects/OrvaneMirrorScript.h"
#include "ui/effects/OrvaneOutlineShadowEffect.h"
#include "ui/effects/OrvaneTBGradientScript.h"
#include "ui/effects/OrvaneTextGradientColorScript.h"
#include "ui/effects/OutlineShaderEffect.h"
#include "ui/input/OrvanePressAndDragScript.h"
#include "platform/skeleton/AtlasAsset.h"
#include "ui/skeleton/SpineFontComponent.h"
#include "ui/lists/ScrollListComponentTypes.h"
#include "ui/text/SpriteAsset.h"
#include "ui/text/SpriteGraphic.h"
#include "ui/text/SpriteMeshManager.h"
#include "ui/text/SpriteTextClickLogger.h"
#include "ui/text/TestText.h"
#include "ui/widgets/PictureComponentTypes.h"
#include "ui/effects/QGradBlurAnim.h"
#include "ui/effects/RTMaterialClip.h"
#include "ui/effects/RoundRect.h"
#include "ui/text/TextBubbleAutoSize.h"
#include "ui/text/TextSpacing.h"
#include "ui/text/TypewriterText.h"
#include "ui/widgets/UICameraMatrix.h"
#include "ui/UIFieldValues.h"
#include "ui/motion/UIFollowTarget.h"
#include "ui/widgets/VellicorRenderLayChange.h"
#include "ui/input/VoiceButtonEX.h"

namespace club {

namespace {

namespace fv = engine::field_values;
using nlohmann::json;
using engine::FieldTable;
using engine::TemplateReader;
using engine::TemplateWriter;

// An event's persistent listeners under `key`, the event reached by `event` from the component.
template <class C, class Access>
typename FieldTable<C>::Field EventCalls(const char* key, Access event) {
  // Access can be a pointer to a data member or a callable, since std::invoke accepts both:
  // TypewriterText passes &TypewriterText::myEvent, while VoiceButtonEX passes a lambda around its
  // getter. It has to work on a const component too, because the writer gets one. The key is
  // captured as a bare pointer, so it must outlive the registration, as a string literal does.
  return {[key, event](C& c, const json& f, TemplateReader& r) {
            engine::UI::ReadEventCalls(std::invoke(event, c), f, key, r);
          },
          [key, event](const C& c, json& f, TemplateWriter& w) {
            f[key] = engine::UI::WriteEventCalls(std::invoke(event, c), w);
          }};
}

// Builds the fields that the button classes share: those of the engine's button, then the
// duration. It returns a new table on each call, which RegisterButtons registers for the base
// class itself and includes in the tables of ButtonColor and ButtonScale, so a field added here
// reaches all three.
FieldTable<GameUI::ButtonBase> ButtonBaseFields() {
  return FieldTable<GameUI::ButtonBase>()
      .Add({&engine::UI::ReadButtonFields, &engine::UI::WriteButtonFields})
      .Value("duration", &GameUI::ButtonBase::duration);
}

// Two of these components have no stored fields and are registered with null functions.
// OrvaneAniFinishHandler is also given an animation event, and HeadAnimator goes to the state
// machine behaviours instead of the component fields.
void RegisterEventComponents() {
  engine::ComponentFields::Register<EventTriggerListener>("EventTriggerListener", nullptr, nullptr);
  FieldTable<OrvanePressAndDragScript>()
      .Reference("slider", &OrvanePressAndDragScript::slider)
      .Register("OrvanePressAndDragScript");
  engine::ComponentFields::Register<OrvaneAniFinishHandler>("OrvaneAniFinishHandler", nullptr, nullptr);
  // An animation event is matched by this name, so it has to stay equal to the one used in the
  // animation clips.
  engine::AnimationEventMethods::Register<OrvaneAniFinishHandler>("AniFinish",
                                                                  [](OrvaneAniFinishHandler& c) { c.AniFinish(); });
  engine::StateMachineBehaviour::Register<HeadAnimator>("HeadAnimator");
}

void RegisterButtons() {
  ButtonBaseFields().Register("GameUI.ButtonBase");
  FieldTable<GameUI::ButtonColor>()
      .Include(ButtonBaseFields())
      .Value("pressColor", &GameUI::ButtonColor::pressColor)
      .Value("recursive", &GameUI::ButtonColor::recursive)
      .Register("GameUI.ButtonColor");
  FieldTable<GameUI::ButtonScale>()
      .Include(ButtonBaseFields())
      .Value("pressScale", &GameUI::ButtonScale::pressScale)
      .Value("m_AnimationCurveUp", &GameUI::ButtonScale::m_AnimationCurveUp)
      .Register("GameUI.ButtonScale");
  using Tween = GameUI::ButtonTween;
  // This class is registered as a plain MonoBehaviour and not as a ButtonBase, so its table starts
  // afresh and lists its own colour and scale settings instead of including the shared button
  // fields.
  FieldTable<Tween>()
      .Enabled()
      .Value("m_IsColor", &Tween::m_IsColor)
      .Value("pressColor", &Tween::pressColor)
      .Value("recursive", &Tween::recursive)
      .Value("m_IsSacle", &Tween::m_IsSacle)
      .Value("pressScale", &Tween::pressScale)
      .Value("m_AnimationCurveUp", &Tween::m_AnimationCurveUp)
      .Register("GameUI.ButtonTween");
  // It derives from the engine's Selectable, not from Button, so it starts with the selectable
  // fields and adds its own click event. The lambda returns auto& on purpose: a return by value
  // would make the reader fill a temporary copy of the event, and the stored listeners would be
  // lost. Its auto& parameter lets the same lambda serve the reader's mutable component and the
  // writer's const one.
  FieldTable<VoiceButtonEX>()
      .Add({&engine::UI::ReadSelectableFields, &engine::UI::WriteSelectableFields})
      .Value("m_VoiceName", &VoiceButtonEX::m_VoiceName)
      .Add(EventCalls<VoiceButtonEX>("m_OnClick", [](auto& c) -> auto& { return c.GetOnClick(); }))
      .Register("VoiceButtonEX");
}

// The inherited grid fields are taken by registered name, and the table adds just the order flag.
// The name has to match the one under which the engine registers its grid layout.
void RegisterLayouts() {
  FieldTable<GridLayoutGroupEx>()
      .Base("engine.UI.GridLayoutGroup")
      .Value("m_ReverseOrder", &GridLayoutGroupEx::m_ReverseOrder)
      .Register("GridLayoutGroupEx");
}

void RegisterTextAndFollow() {
  FieldTable<TextBubbleAutoSize>()
      .Value("m_offset_x", &TextBubbleAutoSize::m_offset_x)
      .Value("m_offset_y", &TextBubbleAutoSize::m_offset_y)
      .Value("m_min_size", &TextBubbleAutoSize::m_min_size)
      .Value("m_text_offset", &TextBubbleAutoSize::m_text_offset)
      .Value("m_iscenter", &TextBubbleAutoSize::m_iscenter)
      .Value("m_multline", &TextBubbleAutoSize::m_multline)
      .Value("m_isFlip", &TextBubbleAutoSize::m_isFlip)
      .Value("m_Lower_corner_alignment", &TextBubbleAutoSize::m_Lower_corner_alignment)
      .Register("TextBubbleAutoSize");
  // Registered without functions, so nothing about the followed target comes from the template
  // through this entry.
  engine::ComponentFields::Register<UIFollowTarget>("UIFollowTarget", nullptr, nullptr);
  FieldTable<NumberText>().Reference("m_TextNum", &NumberText::m_TextNum).Register("NumberText");
}

void RegisterLayers() {
  FieldTable<LayerOrder>()
      .Value("layerName", &LayerOrder::layerName)
      .Value("order", &LayerOrder::order)
      .Value("isUI", &LayerOrder::isUI)
      .Register("LayerOrder");
  FieldTable<OrvaneDynamicLayer>()
      .Value("AutoUpdateLayer", &OrvaneDynamicLayer::AutoUpdateLayer)
      .Register("OrvaneDynamicLayer");
  FieldTable<VellicorRenderLayChange>()
      .Value("orderLayer", &VellicorRenderLayChange::orderLayer)
      .Value("renderQueue", &VellicorRenderLayChange::renderQueue)
      .Value("recursive", &VellicorRenderLayChange::recursive)
      .Register("VellicorRenderLayChange");
}

// The toolkit's own text fields, for texts derived from it, and the link click listeners stored
// under `clickKey`.
template <class T>
void RegisterLinkText(const char* name, const char* clickKey) {
  // The text class is a template parameter because each of the three link texts has its own
  // onHrefClick, and the key is a parameter because their templates spell it differently. As in
  // RegisterButtons, the lambda must return a reference so that the listeners are read into the
  // component's event itself.
  FieldTable<T>()
      .Base("engine.UI.Text")
      .Add(EventCalls<T>(clickKey, [](auto& c) -> auto& { return c.onHrefClick(); }))
      .Register(name);
}

// Unlike Reference, any stored value is looked up and an object of another type is taken as null
// without a warning.
FieldTable<ChatDemo>::Field GameObjectRef(const char* key, engine::Ref<engine::GameObject> ChatDemo::*member) {
  // The reader tells three cases apart: an absent key leaves the member alone, a stored null
  // clears it, and any other value is handed to the template reader, which delivers the object
  // through a callback.
  return {[key, member](ChatDemo& c, const json& f, TemplateReader& r) {
            auto it = f.find(key);
            if (it == f.end()) return;
            if (it->is_null()) {
              c.*member = nullptr;
              return;
            }
            // The callback keeps a raw pointer to a member inside the component, which is valid
            // only while the component exists. The Ref is captured beside it and tested first, so
            // an object that arrives after the component has gone is dropped.
            engine::Ref<engine::Component> self(&c);
            r.Object(*it, [self, field = &(c.*member)](engine::Object* target) {
              // dynamic_cast yields null both for a null target and for an object that is not a
              // GameObject, so in either case the member is cleared and does not keep its former
              // value.
              if (self != nullptr) *field = dynamic_cast<engine::GameObject*>(target);
            });
          },
          [key, member](const ChatDemo& c, json& f, TemplateWriter& w) { f[key] = w.Object((c.*member).Get()); }};
}

// Registers the sprite asset type along with the texts, sprite drawers, click loggers and demos
// that work with inline sprites and links. SpriteGraphic and LineSpriteManager each store a
// reference to such an asset under the same key, m_spriteAsset.
void RegisterInlineTexts() {
  engine::DataAssetTypes::Register<SpriteAsset>("SpriteAsset");
  FieldTable<SpriteGraphic>().Asset("m_spriteAsset", &SpriteGraphic::m_spriteAsset).Register("SpriteGraphic");
  engine::ComponentFields::Register<SpriteMeshManager>("SpriteMeshManager", nullptr, nullptr);
  // The click listeners stored with the template, under each class's own field name.
  RegisterLinkText<InlieSpriteText>("InlieSpriteText", "m_onHrefClick");
  // The capital H in this key and the next is not a slip to be evened out with the line above: the
  // key is how stored listeners are found, so changing it would leave those of existing templates
  // unread.
  RegisterLinkText<InlieText>("InlieText", "m_OnHrefClick");
  RegisterLinkText<TestText>("TestText", "m_OnHrefClick");
  engine::ComponentFields::Register<InlieTextClickLogger>("InlieTextClickLogger", nullptr, nullptr);
  engine::ComponentFields::Register<SpriteTextClickLogger>("SpriteTextClickLogger", nullptr, nullptr);
  FieldTable<TypewriterText>()
      .Value("charsPerSecond", &TypewriterText::charsPerSecond)
      .Add(EventCalls<TypewriterText>("myEvent", &TypewriterText::myEvent))
      .Register("TypewriterText");
  // One table describes the fields of the common base ChatDemo and is then registered for both
  // demo classes. The four panel, bubble and content objects go through GameObjectRef and the rest
  // through Reference, so the two groups treat an object of the wrong type differently.
  const FieldTable<ChatDemo> demo = FieldTable<ChatDemo>()
                                        .Reference("inputText", &ChatDemo::inputText)
                                        .Reference("sendBtn", &ChatDemo::sendBtn)
                                        .Reference("scrollbarVertical", &ChatDemo::scrollbarVertical)
                                        .Add(GameObjectRef("emojiPanel", &ChatDemo::emojiPanel))
                                        .Reference("emojiButton", &ChatDemo::emojiButton)
                                        .Add(GameObjectRef("goRightBubble", &ChatDemo::goRightBubble))
                                        .Add(GameObjectRef("goLeftBubble", &ChatDemo::goLeftBubble))
                                        .Add(GameObjectRef("goContent", &ChatDemo::goContent));
  // The explicit template argument registers the base's table under the derived class. ChatDemo
  // has no registration of its own, so fields that belong to just one demo would need a separate
  // table.
  demo.Register<InlieTextChatDemo>("InlieTextChatDemo");
  demo.Register<SpriteTextChatDemo>("SpriteTextChatDemo");
  FieldTable<LineSpriteManager>()
      .Asset("m_spriteAsset", &LineSpriteManager::m_spriteAsset)
      .Register("LineSpriteManager");
  FieldTable<LineSpriteDemo>().Reference("lsManager", &LineSpriteDemo::lsManager).Register("LineSpriteDemo");
}

// Works for any class with a public Spacing member. Text and word spacing store the same field, so
// they differ only in the class and the name passed in.
template <class T>
void RegisterSpacing(const char* name) {
  FieldTable<T>().Enabled().Value("Spacing", &T::Spacing).Register(name);
}

// Registers the effects that alter a graphic's mesh: spacing, outline with shadow, and the
// gradients. Their classes are registered with BaseMeshEffect as the base, and each table begins
// with Enabled before the effect's own values.
void RegisterMeshEffects() {
  RegisterSpacing<TextSpacing>("TextSpacing");
  RegisterSpacing<WordSpace>("WordSpace");
  using Outline = OrvaneOutlineShadowEffect;
  // The two distances name a setter as a third argument, so a stored distance passes through the
  // class's own SetOutlineEffectDistance or SetShadowEffectDistance and isn't simply assigned. The
  // colours and flags have no setter and go straight into the member.
  FieldTable<Outline>()
      .Enabled()
      .Value("m_OutlineEffectColor", &Outline::m_OutlineEffectColor)
      .Value("m_OutlineEffectDistance", &Outline::m_OutlineEffectDistance, &Outline::SetOutlineEffectDistance)
      .Value("m_OutlineUseGraphicAlpha", &Outline::m_OutlineUseGraphicAlpha)
      .Value("m_ShadowEffectColor", &Outline::m_ShadowEffectColor)
      .Value("m_ShadowEffectDistance", &Outline::m_ShadowEffectDistance, &Outline::SetShadowEffectDistance)
      .Value("m_ShadowUseGraphicAlpha", &Outline::m_ShadowUseGraphicAlpha)
      .Register("OrvaneOutlineShadowEffect");
  FieldTable<OrvaneTBGradientScript>()
      .Enabled()
      .Value("topColor", &OrvaneTBGradientScript::topColor)
      .Value("bottomColor", &OrvaneTBGradientScript::bottomColor)
      .Register("OrvaneTBGradientScript");
  using TextGradient = TessorLua::UI::Extension::OrvaneTextGradientColorScript;
  // The registered name spells out the namespaces with dots in place of the C++ colons. The same
  // string is used for the type in RegisterUIComponentTypes, so the two have to be kept equal.
  FieldTable<TextGradient>()
      .Enabled()
      .Value("gradientColor", &TextGradient::gradientColor)
      .Value("isVertical", &TextGradient::isVertical)
      .Value("isMultiplyTextColor", &TextGradient::isMultiplyTextColor)
      .Register("TessorLua.UI.Extension.OrvaneTextGradientColorScript");
  // FontGradient can hold its own gradient and also refer to a GradientList asset together with an
  // index; all three are stored, and choosing between them is left to the component.
  engine::DataAssetTypes::Register<GradientList>("GradientList");
  FieldTable<FontGradient>()
      .Enabled()
      .Enum("_gradientType", &FontGradient::_gradientType, 3)
      .Enum("_blendMode", &FontGradient::_blendMode, 3)
      .Value("_offset", &FontGradient::_offset)
      // The gradient is optional and shared by pointer: a stored one is always read whole.
      .Add({[](FontGradient& c, const json& f, TemplateReader&) {
              // An absent key leaves the current gradient in place, which a stored null does not:
              // it resets the pointer.
              if (auto it = f.find("_effectGradient"); it != f.end()) {
                // A new Gradient is made instead of changing the one pointed to, so another holder
                // of the old pointer sees no change. The fallback is a default Gradient and not
                // the current one, which may be null.
                c._effectGradient = it->is_null() ? nullptr
                                                  : std::make_shared<engine::Gradient>(
                                                        fv::GradientValue(f, "_effectGradient", engine::Gradient()));
              }
            },
            [](const FontGradient& c, json& f, TemplateWriter&) {
              // A default json is null, the form the reader turns back into an empty pointer, so a
              // missing gradient survives a round trip.
              f["_effectGradient"] = c._effectGradient ? fv::ToJson(*c._effectGradient) : json();
            }})
      .Asset("gradientList", &FontGradient::gradientList)
      .Value("gradientIndex", &FontGradient::gradientIndex)
      .Register("FontGradient");
}

// Both mirror types hand their setter to the table, so that a stored mode is applied through
// SetMirrorMode or SetMirrorType and not written into the member behind the class's back.
void RegisterMirrors() {
  FieldTable<OrvaneImgMirrorScript>()
      .Enabled()
      .Enum("mirrorMode", &OrvaneImgMirrorScript::mirrorMode, 5, &OrvaneImgMirrorScript::SetMirrorMode)
      .Register("OrvaneImgMirrorScript");
  FieldTable<OrvaneMirrorScript>()
      .Enabled()
      .Enum("m_MirrorType", &OrvaneMirrorScript::m_MirrorType, 3, &OrvaneMirrorScript::SetMirrorType)
      .Register("OrvaneMirrorScript");
}

void RegisterShaderOutline() {
  FieldTable<OutlineShaderEffect>()
      .Enabled()
      .Value("OutlineColor", &OutlineShaderEffect::OutlineColor)
      .Value("OutlineWidth", &OutlineShaderEffect::OutlineWidth)
      .Register("OutlineShaderEffect");
}

// Stores the references that tie each clipping component to its rectangle, image or mask, and the
// projection values of the camera matrix. MeshClipRect has nothing to store beyond what Enabled
// contributes.
void RegisterClipping() {
  FieldTable<RTMaterialClip>()
      .Enabled()
      .Reference("m_rectTrans", &RTMaterialClip::m_rectTrans)
      .Reference("m_image", &RTMaterialClip::m_image)
      .Register("RTMaterialClip");
  FieldTable<MeshClipRect>().Enabled().Register("MeshClipRect");
  FieldTable<MaskClipRect>().Enabled().Reference("mask", &MaskClipRect::mask).Register("MaskClipRect");
  FieldTable<UICameraMatrix>()
      .Enabled()
      .Value("fov", &UICameraMatrix::fov)
      .Value("zn", &UICameraMatrix::zn)
      .Value("zf", &UICameraMatrix::zf)
      .Register("UICameraMatrix");
}

// Stores the start and end values and the durations of the tweened components, and the settings of
// the capture blur. The values are plain members without setters, so reading a template does not
// start a tween; for QGradBlurAnim that happens in FadeIn and FadeOut.
void RegisterMaterialTweens() {
  FieldTable<QGradBlurAnim>()
      .Enabled()
      .Value("m_ColorFrom", &QGradBlurAnim::m_ColorFrom)
      .Value("m_ColorTo", &QGradBlurAnim::m_ColorTo)
      .Value("m_SizeFrom", &QGradBlurAnim::m_SizeFrom)
      .Value("m_SizeTo", &QGradBlurAnim::m_SizeTo)
      .Value("m_Duration", &QGradBlurAnim::m_Duration)
      .Register("QGradBlurAnim");
  using Tween = GradientColorTween;
  // The colour change comes in two stages, each with its own duration and its own pair of start
  // and end colours for the top and the bottom. Both are started by name through the animation
  // events registered below.
  FieldTable<Tween>()
      .Enabled()
      .Reference("mOrvaneTbGradientScript", &Tween::mOrvaneTbGradientScript)
      .Value("m_Duration_Change1", &Tween::m_Duration_Change1)
      .Value("m_Color_Change1_Top_From", &Tween::m_Color_Change1_Top_From)
      .Value("m_Color_Change1_Top_To", &Tween::m_Color_Change1_Top_To)
      .Value("m_Color_Change1_Bottom_From", &Tween::m_Color_Change1_Bottom_From)
      .Value("m_Color_Change1_Bottom_To", &Tween::m_Color_Change1_Bottom_To)
      .Value("m_Duration_Change2", &Tween::m_Duration_Change2)
      .Value("m_Color_Change2_Top_From", &Tween::m_Color_Change2_Top_From)
      .Value("m_Color_Change2_Top_To", &Tween::m_Color_Change2_Top_To)
      .Value("m_Color_Change2_Bottom_From", &Tween::m_Color_Change2_Bottom_From)
      .Value("m_Color_Change2_Bottom_To", &Tween::m_Color_Change2_Bottom_To)
      .Register("GradientColorTween");
  // Each stage is a separate event, so a clip decides when the first and the second change begin.
  // The names are matched as strings and have to stay in step with the clips.
  engine::AnimationEventMethods::Register<GradientColorTween>("DoChangeColor1",
                                                              [](GradientColorTween& c) { c.DoChangeColor1(); });
  engine::AnimationEventMethods::Register<GradientColorTween>("DoChangeColor2",
                                                              [](GradientColorTween& c) { c.DoChangeColor2(); });
  FieldTable<CaptureBlur>()
      .Enabled()
      .Reference("rImg", &CaptureBlur::rImg)
      .Asset("material", &CaptureBlur::material)
      .Value("DownSampleNum", &CaptureBlur::DownSampleNum)
      .Value("BlurSpreadSize", &CaptureBlur::BlurSpreadSize)
      .Value("BlurIterations", &CaptureBlur::BlurIterations)
      .Register("CaptureBlur");
  FieldTable<FloatTextAnimController>()
      .Enabled()
      .Value("m_fAlpha", &FloatTextAnimController::m_fAlpha)
      .Register("FloatTextAnimController");
}

// Both classes derive from the engine's Image, so their tables begin with its fields and add the
// shape's own. The segment count and the radius are applied through setters, while fillPercent is
// stored directly.
void RegisterShapedImages() {
  FieldTable<CircleImage>()
      .Add({&engine::UI::ReadImageFields, &engine::UI::WriteImageFields})
      .Value("segmentCount", &CircleImage::segmentCount, &CircleImage::SetSegmentCount)
      .Value("fillPercent", &CircleImage::fillPercent)
      .Register("CircleImage");
  FieldTable<RoundRect>()
      .Add({&engine::UI::ReadImageFields, &engine::UI::WriteImageFields})
      .Value("m_Radius", &RoundRect::m_Radius, &RoundRect::SetRadius)
      .Register("RoundRect");
}

// The font component is a graphic that draws its characters from atlas regions. Besides the plain
// layout values it stores a list that maps characters to region names, for which the table needs a
// hand-written reader and writer.
void RegisterSpineFont() {
  FieldTable<SpineFontComponent>()
      .Add({&engine::UI::ReadGraphicFields, &engine::UI::WriteGraphicFields})
      .Asset("atlasAsset", &SpineFontComponent::atlasAsset)
      // The characters' regions: a list of records checked entry by entry, held in a shared list.
      .Add({[](SpineFontComponent& c, const json& f, TemplateReader&) {
              if (auto it = f.find("regionMap"); it != f.end()) {
                // An absent key keeps the present list, but a stored null is rejected here with
                // every other value that is not an array. In this it differs from _effectGradient,
                // where null means none.
                if (!it->is_array()) throw std::runtime_error("regionMap is not a list");
                // Filled on the side and handed to the component after the last entry has passed
                // its checks. An exception in the loop thus leaves the component's old regionMap
                // untouched, never half replaced.
                auto map = std::make_shared<SpineFontComponent::RegionList>();
                for (const json& entry : *it) {
                  if (!entry.is_object()) throw std::runtime_error("a regionMap entry is not an object");
                  // An entry without "c" becomes character 0, which passes the range check and is
                  // added like the others; a missing region becomes an empty name.
                  const int character = fv::Int(entry, "c", 0);
                  // A char16_t holds 0 to 65535, and the cast below would silently wrap anything
                  // larger: 65601 would turn into 65, the letter A, and map the wrong character.
                  // Hence the check on the int before the cast.
                  if (character < 0 || character > 0xFFFF)
                    throw std::runtime_error("a regionMap character is out of range");
                  map->Add({static_cast<char16_t>(character), fv::String(entry, "region", "")});
                }
                c.regionMap = std::move(map);
              }
            },
            [](const SpineFontComponent& c, json& f, TemplateWriter&) {
              // An explicit array, so that a component without a map also stores [] and not null,
              // which the reader would refuse. On reading back, such a component gets an empty
              // list in place of its null pointer.
              json map = json::array();
              if (c.regionMap) {
                // The character is stored as its numeric code, 65 for A, which is the form the
                // reader checks and converts.
                for (const CharRegion& entry : c.regionMap->items)
                  map.push_back({{"c", static_cast<int>(entry.c)}, {"region", entry.region}});
              }
              f["regionMap"] = std::move(map);
            }})
      .Enum("alignment", &SpineFontComponent::alignment, 9)
      .Value("space", &SpineFontComponent::space)
      .Value("fontScale", &SpineFontComponent::fontScale)
      .Value("bestFit", &SpineFontComponent::bestFit)
      .Value("bestFitMax", &SpineFontComponent::bestFitMax)
      .Value("str", &SpineFontComponent::str)
      .Register("SpineFontComponent");
}

}  // namespace

// Has to run before templates that use these components are loaded. The order inside matters:
// engine types first, then each class after its base, then the field tables. A new component with
// stored fields needs a line in the type list and an entry in one of the helpers, both under the
// same name.
void RegisterUIComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  // Serves as the run-once marker: EventTriggerListener is the first class registered below, so
  // finding it means that this function has already been here. Moving its registration elsewhere
  // would break the test and let everything below be registered again.
  if (types.Of<EventTriggerListener>() != nullptr) return;
  // The engine's own types come first because the classes below name them as bases, among them
  // Button, Text, Image and Selectable.
  engine::UI::RegisterUITypes();
  engine::RegisterMediaTypes();
  types.Register<EventTriggerListener, engine::MonoBehaviour>("EventTriggerListener");
  types.Register<OrvanePressAndDragScript, engine::MonoBehaviour>("OrvanePressAndDragScript");
  types.Register<OrvaneAniFinishHandler, engine::MonoBehaviour>("OrvaneAniFinishHandler");
  // ButtonBase comes before ButtonColor and ButtonScale, which name it as their base.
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
  // Both demos are registered directly under MonoBehaviour. Their shared C++ base ChatDemo is not
  // in this list, so the registry does not record it as their common parent.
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
  // The registered base is MaskableGraphic, although the field table starts from the general
  // graphic fields.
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
  // From here on the field tables are filled, now that the classes they describe are all
  // registered.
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
  // These four groups bring both their types and their fields. They are called behind the marker
  // test above, so they too are skipped when this function is called again.
  RegisterPictureComponentTypes();
  RegisterListComponentTypes();
  RegisterEffectComponentTypes();
  RegisterScrollListComponentTypes();
  // Adds a sorting layer named UI, so that code can refer to it by that name once registration is
  // done.
  engine::UI::SortingLayer::Add("UI");
}

}  // namespace club
