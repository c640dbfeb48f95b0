/*
 * Defines how each component type named in a template is created and recognised. AddTo fills a map
 * from type name to a reader and a test: BuildNode calls the reader to add the component and apply
 * its JSON, and ViewBinder::CheckAll calls the test to check a field's type. Readers fill in
 * absent keys with fallbacks and report bad input through the context without stopping the build.
 * References to other nodes go through ctx.Resolve, so those callbacks run only after the whole
 * tree exists and before the components wake.
 */
#include "platform/prefab/WidgetReaders.h"

#include "platform/pool/ViewPools.h"
#include "platform/prefab/JsonValues.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/GlitchEffect.h"
#include "platform/widgets/HorizontalLayoutGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputMask.h"
#include "platform/widgets/LayoutElement.h"
#include "platform/widgets/NoiseOverlay.h"
#include "platform/widgets/ParticleSystem.h"
#include "platform/widgets/RectMask.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Scrollbar.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"
#include "platform/widgets/VerticalLayoutGroup.h"

namespace fog {

namespace {

using nlohmann::json;
using Entry = ComponentRegistry::Entry;

// Alignment names as templates write them; the match is exact, including case.
const std::map<std::string, TextAnchor>& Anchors() {
    static const std::map<std::string, TextAnchor> m = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight},
    };
    return m;
}

// False means either that the key is absent, which is silent, or that the name is unknown, which
// is reported. In both cases out is untouched, so callers that pass an uninitialised variable may
// read it only after true.
bool ReadAnchor(const json& desc, const char* key, TextAnchor& out, TemplateBuildContext& ctx) {
    const std::string s = JsonValues::Str(desc, key);
    if (s.empty())
        return false;
    const auto it = Anchors().find(s);
    if (it == Anchors().end()) {
        ctx.Error(std::string(key) + ": unknown alignment " + s);
        return false;
    }
    out = it->second;
    return true;
}

// Settings shared by images, texts and the noise overlay. An absent "color" or "material" leaves
// what the graphic already has; raycastTarget is always set, from raycastDefault when the key is
// absent. Readers call this first, so an exception thrown here also skips their own settings.
void ReadGraphic(Graphic& g, const json& desc, TemplateBuildContext& ctx, bool raycastDefault) {
    if (const auto it = desc.find("color"); it != desc.end()) {
        if (const auto c = JsonValues::ColorOf(*it)) {
            g.SetColor(*c);
        } else {
            ctx.Error("color " + it->dump() + " is not a colour");
        }
    }
    g.SetRaycastTarget(JsonValues::Flag(desc, "raycastTarget", raycastDefault));
    if (const auto it = desc.find("material"); it != desc.end()) {
        if (it->is_string()) {
            g.SetMaterial(Material::Named(it->get<std::string>()));
        } else if (it->is_object()) {
            // An object starts from a named material and writes its parameters before the graphic
            // gets it. A parameter of the wrong type throws to BuildNode, and the graphic then
            // keeps the material it had.
            auto m = Material::Named(JsonValues::Str(*it, "name", "Default"));
            // The setters below would change the material that Material::Grey() hands out, so a
            // separate one is made for this graphic.
            if (m == Material::Grey())
                m = std::make_shared<Material>("Grey");
            if (const auto f = it->find("floats"); f != it->end() && f->is_object()) {
                for (const auto& [k, v] : f->items())
                    m->SetFloat(k, v.get<float>());
            }
            if (const auto f = it->find("vectors"); f != it->end() && f->is_object()) {
                for (const auto& [k, v] : f->items()) {
                    // Short arrays are filled up with zeros and entries after the fourth are
                    // ignored: [0.5, 1] becomes (0.5, 1, 0, 0).
                    Material::Vec4 vec{0, 0, 0, 0};
                    for (std::size_t i = 0; i < 4 && i < v.size(); ++i)
                        vec[i] = v[i].get<float>();
                    m->SetVector(k, vec);
                }
            }
            if (const auto f = it->find("textures"); f != it->end() && f->is_object()) {
                for (const auto& [k, v] : f->items())
                    m->SetTexture(k, v.get<std::string>());
            }
            g.SetMaterial(m);
        } else {
            ctx.Error("material is neither a name nor an object");
        }
    }
}

// Settings shared by Button and Toggle, applied to a component the caller has already added.
// Without a "target" the selectable keeps the target graphic it has.
void ReadSelectable(Selectable& s, Node& node, const json& desc, TemplateBuildContext& ctx) {
    s.SetInteractable(JsonValues::Flag(desc, "interactable", true));
    s.SetTintEnabled(JsonValues::Flag(desc, "tint", true));
    if (const auto it = desc.find("target"); it != desc.end() && it->is_string()) {
        // The path is searched from this node. The callback holds the selectable and the context
        // by reference; both must still exist when Finish runs it.
        ctx.Resolve(node, it->get<std::string>(), [&s, &ctx](Node& target) {
            if (auto* g = target.GetComponent<Graphic>()) {
                s.SetTargetGraphic(g);
            } else {
                ctx.Error("target " + target.Name() + " has no graphic");
            }
        });
    }
}

void ReadImage(Node& node, const json& desc, TemplateBuildContext& ctx) {
    auto* img = node.AddComponent<Image>();
    ReadGraphic(*img, desc, ctx, true);
    img->SetSprite(JsonValues::Str(desc, "sprite"));
    img->SetPreserveAspect(JsonValues::Flag(desc, "preserveAspect", false));
    // An unknown imageType is reported and leaves the type unchanged. The fill keys are read only
    // for "filled" and are ignored for the other types.
    const std::string type = JsonValues::Str(desc, "imageType", "simple");
    if (type == "filled") {
        img->SetType(ImageType::Filled);
        const std::string method = JsonValues::Str(desc, "fillMethod", "radial360");
        // Any other name, including a misspelt one, means radial360 and is not reported.
        img->SetFillMethod(method == "horizontal" ? FillMethod::Horizontal
                           : method == "vertical" ? FillMethod::Vertical
                                                  : FillMethod::Radial360);
        // Number returns a float, so the cast drops any fraction.
        img->SetFillOrigin(static_cast<int>(JsonValues::Number(desc, "fillOrigin", 2)));
        img->SetFillClockwise(JsonValues::Flag(desc, "fillClockwise", true));
        img->SetFillAmount(JsonValues::Number(desc, "fillAmount", 1));
    } else if (type == "sliced") {
        img->SetType(ImageType::Sliced);
    } else if (type != "simple") {
        ctx.Error("unknown imageType " + type);
    }
    // Comes after the sprite is set, and after BuildNode has applied "rect", so the size set here
    // replaces one given there.
    if (JsonValues::Flag(desc, "nativeSize", false))
        img->SetNativeSize();
}

// Unlike an image, a text is no raycast target unless the template asks for it.
void ReadText(Node& node, const json& desc, TemplateBuildContext& ctx) {
    auto* t = node.AddComponent<Text>();
    ReadGraphic(*t, desc, ctx, false);
    t->SetText(JsonValues::Str(desc, "text"));
    t->SetFontSize(JsonValues::Number(desc, "fontSize", 28));
    t->SetBold(JsonValues::Flag(desc, "bold", false));
    // An unknown font is reported and the face stays as the component has it, the same as for
    // "sans".
    const std::string font = JsonValues::Str(desc, "font", "sans");
    if (font == "serif") {
        t->SetFace(FontFace::Serif);
    } else if (font == "hand") {
        t->SetFace(FontFace::Hand);
    } else if (font != "sans") {
        ctx.Error("unknown font " + font + " (sans, serif or hand)");
    }
    // Left uninitialised on purpose of the next check: ReadAnchor fills it only when it returns
    // true.
    TextAnchor a;
    if (ReadAnchor(desc, "alignment", a, ctx))
        t->SetAlignment(a);
    t->SetLineSpacing(JsonValues::Number(desc, "lineSpacing", 0));
    t->SetParagraphSpacing(JsonValues::Number(desc, "paragraphSpacing", 0));
    t->SetMaxVisibleLines(static_cast<int>(JsonValues::Number(desc, "maxLines", 0)));
    t->SetWrap(JsonValues::Flag(desc, "wrap", true));
    t->SetRichText(JsonValues::Flag(desc, "richText", true));
    // Unlike the font, an unknown name is not reported and acts as "overflow".
    const std::string overflow = JsonValues::Str(desc, "overflow", "overflow");
    t->SetOverflow(overflow == "truncate" ? TextOverflow::Truncate
                   : overflow == "page"   ? TextOverflow::Page
                                          : TextOverflow::Overflow);
}

void ReadButton(Node& node, const json& desc, TemplateBuildContext& ctx) {
    ReadSelectable(*node.AddComponent<Button>(), node, desc, ctx);
}

// The state is set at once, while the checkmark and the group arrive later through Resolve, so
// both setters meet a toggle that already has its isOn value.
void ReadToggle(Node& node, const json& desc, TemplateBuildContext& ctx) {
    auto* t = node.AddComponent<Toggle>();
    ReadSelectable(*t, node, desc, ctx);
    const bool on = JsonValues::Flag(desc, "isOn", false);
    t->SetIsOnWithoutNotify(on);
    if (const auto it = desc.find("checkmark"); it != desc.end() && it->is_string()) {
        ctx.Resolve(node, it->get<std::string>(), [t](Node& mark) { t->SetCheckmark(&mark); });
    }
    if (const auto it = desc.find("group"); it != desc.end() && it->is_string()) {
        // An error in here is reported under the toggle's own path, which Finish restores, and the
        // message adds the name of the group node.
        ctx.Resolve(node, it->get<std::string>(), [t, &ctx](Node& g) {
            if (auto* group = g.GetComponent<ToggleGroup>()) {
                t->SetGroup(group);
            } else {
                ctx.Error("toggle group node " + g.Name() + " has no ToggleGroup");
            }
        });
    }
}

void ReadToggleGroup(Node& node, const json& desc, TemplateBuildContext&) {
    node.AddComponent<ToggleGroup>()->SetAllowSwitchOff(
        JsonValues::Flag(desc, "allowSwitchOff", false));
}

// Content, viewport and scrollbar are paths from this node, often to children that are not built
// yet, so all three are queued. They are wired in that order. By default only vertical scrolling
// is on.
void ReadScrollRect(Node& node, const json& desc, TemplateBuildContext& ctx) {
    auto* s = node.AddComponent<ScrollRect>();
    s->SetHorizontal(JsonValues::Flag(desc, "horizontal", false));
    s->SetVertical(JsonValues::Flag(desc, "vertical", true));
    // Names other than "clamped" and "unrestricted" give elastic without an error.
    const std::string movement = JsonValues::Str(desc, "movement", "elastic");
    s->SetMovementType(movement == "clamped"        ? MovementType::Clamped
                       : movement == "unrestricted" ? MovementType::Unrestricted
                                                    : MovementType::Elastic);
    s->SetElasticity(JsonValues::Number(desc, "elasticity", 0.1f));
    s->SetInertia(JsonValues::Flag(desc, "inertia", true));
    s->SetDecelerationRate(JsonValues::Number(desc, "decelerationRate", 0.135f));
    s->SetScrollSensitivity(JsonValues::Number(desc, "scrollSensitivity", 40));
    const std::string content = JsonValues::Str(desc, "content");
    // Content is the one required reference. Without it the problem is reported, but the component
    // stays and the remaining keys are still read.
    if (content.empty()) {
        ctx.Error("ScrollRect without \"content\"");
    } else {
        ctx.Resolve(node, content, [s](Node& n) { s->SetContent(&n); });
    }
    if (const std::string v = JsonValues::Str(desc, "viewport"); !v.empty()) {
        ctx.Resolve(node, v, [s](Node& n) { s->SetViewport(&n); });
    }
    if (const std::string bar = JsonValues::Str(desc, "scrollbar"); !bar.empty()) {
        ctx.Resolve(node, bar, [s, &ctx](Node& n) {
            // The path must lead to the node that carries the Scrollbar itself; its children are
            // not searched here. It is bound as the vertical bar only.
            if (auto* b = n.GetComponent<Scrollbar>()) {
                s->SetVerticalScrollbar(b);
            } else {
                ctx.Error("scrollbar node " + n.Name() + " has no Scrollbar");
            }
        });
    }
}

// An unknown direction acts as "bottomToTop" without an error. The handle is usually a child of
// this node and therefore waits for Finish.
void ReadScrollbar(Node& node, const json& desc, TemplateBuildContext& ctx) {
    auto* b = node.AddComponent<Scrollbar>();
    const std::string dir = JsonValues::Str(desc, "direction", "bottomToTop");
    b->SetDirection(dir == "topToBottom"   ? ScrollbarDirection::TopToBottom
                    : dir == "leftToRight" ? ScrollbarDirection::LeftToRight
                    : dir == "rightToLeft" ? ScrollbarDirection::RightToLeft
                                           : ScrollbarDirection::BottomToTop);
    b->SetSize(JsonValues::Number(desc, "size", 0.2f));
    b->SetValueWithoutNotify(JsonValues::Number(desc, "value", 1));
    if (const std::string h = JsonValues::Str(desc, "handle"); !h.empty()) {
        ctx.Resolve(node, h, [b](Node& n) { b->SetHandle(&n); });
    }
}

// Takes the base class so that the vertical and horizontal groups share one reader; the entries in
// AddTo add the concrete component.
void ReadLayoutGroup(LayoutGroup& g, const json& desc, TemplateBuildContext& ctx) {
    if (const auto it = desc.find("padding"); it != desc.end()) {
        // Either four numbers in the order left, right, top, bottom, or one for all sides: 8 gives
        // {8, 8, 8, 8}. An array of any other length is reported and the padding stays unchanged.
        if (it->is_array() && it->size() == 4) {
            g.SetPadding({(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                          (*it)[3].get<float>()});
        } else if (it->is_number()) {
            const float p = it->get<float>();
            g.SetPadding({p, p, p, p});
        } else {
            ctx.Error("padding is not [left, right, top, bottom]");
        }
    }
    g.SetSpacing(JsonValues::Number(desc, "spacing", 0));
    TextAnchor a;
    if (ReadAnchor(desc, "childAlignment", a, ctx))
        g.SetChildAlignment(a);
    // By default the group controls its children's width and height but does not force them to
    // expand.
    g.SetChildControlSize(JsonValues::Flag(desc, "controlWidth", true),
                          JsonValues::Flag(desc, "controlHeight", true));
    g.SetReverseArrangement(JsonValues::Flag(desc, "reverse", false));
    g.SetChildForceExpand(JsonValues::Flag(desc, "expandWidth", false),
                          JsonValues::Flag(desc, "expandHeight", false));
}

// An absent key is silently unconstrained; an unknown name gives the same mode but is reported.
FitMode ReadFit(const json& desc, const char* key, TemplateBuildContext& ctx) {
    const std::string s = JsonValues::Str(desc, key, "unconstrained");
    if (s == "preferred")
        return FitMode::PreferredSize;
    if (s == "min")
        return FitMode::MinSize;
    if (s != "unconstrained")
        ctx.Error(std::string(key) + ": unknown fit " + s);
    return FitMode::Unconstrained;
}

void ReadFitter(Node& node, const json& desc, TemplateBuildContext& ctx) {
    auto* f = node.AddComponent<ContentSizeFitter>();
    f->SetHorizontalFit(ReadFit(desc, "horizontal", ctx));
    f->SetVerticalFit(ReadFit(desc, "vertical", ctx));
}

// Absent sizes are passed as -1, which keeps them distinct from a 0 written in the template.
void ReadLayoutElement(Node& node, const json& desc, TemplateBuildContext&) {
    auto* e = node.AddComponent<LayoutElement>();
    e->SetIgnoreLayout(JsonValues::Flag(desc, "ignoreLayout", false));
    e->SetMinSize(JsonValues::Number(desc, "minWidth", -1),
                  JsonValues::Number(desc, "minHeight", -1));
    e->SetPreferredSize(JsonValues::Number(desc, "preferredWidth", -1),
                        JsonValues::Number(desc, "preferredHeight", -1));
    e->SetFlexibleSize(JsonValues::Number(desc, "flexibleWidth", -1),
                       JsonValues::Number(desc, "flexibleHeight", -1));
}

// With no keys given, the group is fully opaque, interactable and blocks raycasts.
void ReadCanvasGroup(Node& node, const json& desc, TemplateBuildContext&) {
    auto* g = node.AddComponent<CanvasGroup>();
    g->SetAlpha(JsonValues::Number(desc, "alpha", 1));
    g->SetInteractable(JsonValues::Flag(desc, "interactable", true));
    g->SetBlocksRaycasts(JsonValues::Flag(desc, "blocksRaycasts", true));
}

// A view pool whose instances live under this node: {"type": "Pool", "name": "ChatContent",
// "prefabs": {"ChatBubble": "Prefabs/UI/Chat/ChatBubble"}}.
void ReadPool(Node& node, const json& desc, TemplateBuildContext& ctx) {
    // Adds no component to the node; it registers a pool with ViewPools, with this node as the
    // parent of its instances. Building the template again calls CreatePool again with the same
    // name and the new node.
    const std::string name = JsonValues::Str(desc, "name");
    if (name.empty()) {
        ctx.Error("Pool without \"name\"");
        return;
    }
    // Has to come before AddPrefab, which refers to the pool by name.
    ViewPools::CreatePool(name, &node);
    if (const auto it = desc.find("prefabs"); it != desc.end() && it->is_object()) {
        for (const auto& [prefab, path] : it->items()) {
            // The string check comes first so that get is never called on another type. A prefab
            // that fails is reported and the rest are still added.
            if (!path.is_string() || !ViewPools::AddPrefab(name, prefab, path.get<std::string>())) {
                ctx.Error("pool " + name + ": no template for " + prefab);
            }
        }
    }
}

// {"type": "Animator", "default": "Wait", "layers": {"Base Layer": {"Play": {"frames": [...],
// "fps": 6, "loop": true, "tracks": [{"property": "scale", "from": 1, "to": 1.2, "duration": 0.5,
// "loop": "pingpong", "ease": "inOutSine"}]}}}}
void ReadAnimator(Node& node, const json& desc, TemplateBuildContext& ctx) {
    // Added before "layers" is checked, so a faulty description still leaves an Animator on the
    // node, without states or a default.
    auto* a = node.AddComponent<Animator>();
    static const std::map<std::string, Ease> eases = {
        {"linear", Ease::Linear},         {"inQuad", Ease::InQuad},
        {"outQuad", Ease::OutQuad},       {"inOutQuad", Ease::InOutQuad},
        {"inSine", Ease::InSine},         {"outSine", Ease::OutSine},
        {"inOutSine", Ease::InOutSine},   {"outBack", Ease::OutBack},
        {"inOutCubic", Ease::InOutCubic},
    };
    const auto layers = desc.find("layers");
    if (layers == desc.end() || !layers->is_object()) {
        ctx.Error("Animator without \"layers\"");
        return;
    }
    // nlohmann::json keeps object keys sorted, so layers and states are added in alphabetical
    // order, not in the order of the file.
    for (const auto& [layer, states] : layers->items()) {
        for (const auto& [name, st] : states.items()) {
            Animator::State state;
            if (const auto f = st.find("frames"); f != st.end() && f->is_array()) {
                // A frame that is not a string throws out of the reader. States added before it
                // stay, but later ones and the default state are not set.
                for (const auto& fr : *f)
                    state.frames.push_back(fr.get<std::string>());
            }
            state.framesPerSecond = JsonValues::Number(st, "fps", 8);
            // This "loop" is a boolean for the frame sequence; the "loop" of a track below is a
            // name, and the two are independent.
            state.loopFrames = JsonValues::Flag(st, "loop", true);
            if (const auto tr = st.find("tracks"); tr != st.end() && tr->is_array()) {
                for (const auto& t : *tr) {
                    Animator::Track track;
                    track.property = JsonValues::Str(t, "property");
                    track.from = JsonValues::Number(t, "from", 0);
                    track.to = JsonValues::Number(t, "to", 1);
                    track.duration = JsonValues::Number(t, "duration", 1);
                    const std::string loop = JsonValues::Str(t, "loop", "once");
                    // Names other than "restart" and "pingpong" play the track once, without an
                    // error.
                    track.loop = loop == "restart"    ? Animator::Loop::Restart
                                 : loop == "pingpong" ? Animator::Loop::PingPong
                                                      : Animator::Loop::Once;
                    // An ease that is not in the table is not reported; the track keeps the ease
                    // it was constructed with.
                    const auto e = eases.find(JsonValues::Str(t, "ease", "linear"));
                    if (e != eases.end())
                        track.ease = e->second;
                    state.tracks.push_back(track);
                }
            }
            // The state is rebuilt for each name and not used again, so it can be moved.
            a->AddState(layer, name, std::move(state));
        }
    }
    // Set after all states have been added, so the name can refer to any of them.
    a->SetDefaultState(JsonValues::Str(desc, "default"));
}

// Collects everything in a Settings value and applies it in one call. Most fallbacks are the
// defaults of Settings itself, so changing a default there also changes templates that omit the
// key. ReadGraphic is not used, so "color", "material" and "raycastTarget" have no effect here.
void ReadParticles(Node& node, const json& desc, TemplateBuildContext& ctx) {
    auto* p = node.AddComponent<ParticleSystem>();
    ParticleSystem::Settings s;
    s.sprite = JsonValues::Str(desc, "sprite");
    s.rate = JsonValues::Number(desc, "rate", s.rate);
    // Counts pass through float in both directions, which is exact for whole numbers up to
    // 16777216. A fraction in the template is cut off.
    s.burst = static_cast<int>(JsonValues::Number(desc, "burst", static_cast<float>(s.burst)));
    s.duration = JsonValues::Number(desc, "duration", s.duration);
    s.looping = JsonValues::Flag(desc, "looping", s.looping);
    s.lifetime = JsonValues::Number(desc, "lifetime", s.lifetime);
    s.speedMin = JsonValues::Number(desc, "speedMin", s.speedMin);
    s.speedMax = JsonValues::Number(desc, "speedMax", s.speedMax);
    s.angleMin = JsonValues::Number(desc, "angleMin", s.angleMin);
    s.angleMax = JsonValues::Number(desc, "angleMax", s.angleMax);
    s.gravity = JsonValues::Number(desc, "gravity", s.gravity);
    s.startSize = JsonValues::Number(desc, "startSize", s.startSize);
    s.endSize = JsonValues::Number(desc, "endSize", s.endSize);
    // A colour that cannot be read silently keeps the default, whereas ReadGraphic reports it.
    if (const auto it = desc.find("startColor"); it != desc.end())
        s.startColor = JsonValues::ColorOf(*it).value_or(s.startColor);
    if (const auto it = desc.find("endColor"); it != desc.end())
        s.endColor = JsonValues::ColorOf(*it).value_or(s.endColor);
    s.maxParticles = static_cast<int>(
        JsonValues::Number(desc, "maxParticles", static_cast<float>(s.maxParticles)));
    // These two fallbacks are fixed here and do not come from Settings: particles wait to be
    // started, and the seed is 1.
    s.playOnEnable = JsonValues::Flag(desc, "playOnEnable", false);
    // The seed must not be negative, because converting a negative float to an unsigned type is
    // undefined. Above 16777216 neighbouring seeds can become the same value.
    s.seed = static_cast<std::uint32_t>(JsonValues::Number(desc, "seed", 1));
    p->SetSettings(s);
    // Fixed, so particles never take input meant for the widgets beneath them.
    p->SetRaycastTarget(false);
}

// Without further keys the overlay starts disabled and with alpha 0, so a template must set both
// "enabled" and "alpha" for it to show from the start.
void ReadNoise(Node& node, const json& desc, TemplateBuildContext& ctx) {
    auto* n = node.AddComponent<NoiseOverlay>();
    ReadGraphic(*n, desc, ctx, false);
    n->SetAlpha(JsonValues::Number(desc, "alpha", 0));
    n->SetEnabled(JsonValues::Flag(desc, "enabled", false));
}

// Starts disabled unless the template enables it; the intensity is set either way, ready for when
// it is switched on.
void ReadGlitch(Node& node, const json& desc, TemplateBuildContext&) {
    auto* g = node.AddComponent<GlitchEffect>();
    g->SetIntensity(JsonValues::Number(desc, "intensity", 0.5f));
    g->SetDisplacementMap(JsonValues::Str(desc, "displacementMap"));
    g->SetEnabled(JsonValues::Flag(desc, "enabled", false));
}

// Pairs a reader with a test for component T. T is used only by the test, so the reader passed in
// must add that same type; nothing checks that the two agree. The parameter is a plain function
// pointer, so a lambda given here cannot capture anything.
template <typename T>
Entry Make(void (*read)(Node&, const json&, TemplateBuildContext&)) {
    return {read, [](const Node& n) { return n.GetComponent<T>() != nullptr; }};
}

}  // namespace

// The keys are the names used both in a component's "type" and after the colon in a field such as
// "A0:Button". Assigning through m[...] replaces an entry already present under the same name.
void WidgetReaders::AddTo(std::map<std::string, Entry>& m) {
    m["Image"] = Make<Image>(ReadImage);
    m["Text"] = Make<Text>(ReadText);
    m["Button"] = Make<Button>(ReadButton);
    m["Toggle"] = Make<Toggle>(ReadToggle);
    m["ToggleGroup"] = Make<ToggleGroup>(ReadToggleGroup);
    m["ScrollRect"] = Make<ScrollRect>(ReadScrollRect);
    m["Scrollbar"] = Make<Scrollbar>(ReadScrollbar);
    // Written out instead of using Make because ReadLayoutGroup takes the group, not the node; the
    // lambda adds the concrete component first.
    m["VerticalLayoutGroup"] = {
        [](Node& n, const json& s, TemplateBuildContext& c) {
            ReadLayoutGroup(*n.AddComponent<VerticalLayoutGroup>(), s, c);
        },
        [](const Node& n) { return n.GetComponent<VerticalLayoutGroup>() != nullptr; }};
    m["HorizontalLayoutGroup"] = {
        [](Node& n, const json& s, TemplateBuildContext& c) {
            ReadLayoutGroup(*n.AddComponent<HorizontalLayoutGroup>(), s, c);
        },
        [](const Node& n) { return n.GetComponent<HorizontalLayoutGroup>() != nullptr; }};
    m["ContentSizeFitter"] = Make<ContentSizeFitter>(ReadFitter);
    m["LayoutElement"] = Make<LayoutElement>(ReadLayoutElement);
    m["CanvasGroup"] = Make<CanvasGroup>(ReadCanvasGroup);
    // The masks have no settings, so their readers only add the component and ignore other keys.
    m["RectMask"] = Make<RectMask>(
        [](Node& n, const json&, TemplateBuildContext&) { n.AddComponent<RectMask>(); });
    m["InputMask"] = Make<InputMask>(
        [](Node& n, const json&, TemplateBuildContext&) { n.AddComponent<InputMask>(); });
    m["Animator"] = Make<Animator>(ReadAnimator);
    m["ParticleSystem"] = Make<ParticleSystem>(ReadParticles);
    m["NoiseOverlay"] = Make<NoiseOverlay>(ReadNoise);
    m["GlitchEffect"] = Make<GlitchEffect>(ReadGlitch);
    // A pool leaves no component to look for, so the test accepts every node. A field typed "Pool"
    // is therefore checked only for its path.
    m["Pool"] = {ReadPool, [](const Node&) { return true; }};
    // Present for its test: a field may ask for "Graphic" when any kind will do. It cannot be
    // added as a component, so its reader only reports an error.
    m["Graphic"] = {
        [](Node&, const json&, TemplateBuildContext& c) { c.Error("Graphic is abstract"); },
        [](const Node& n) { return n.GetComponent<Graphic>() != nullptr; }};
}

}  // namespace fog
