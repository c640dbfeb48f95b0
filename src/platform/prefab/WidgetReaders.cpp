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

bool ReadAnchor(const json& spec, const char* key, TextAnchor& out, TemplateBuildContext& ctx) {
    const std::string s = JsonValues::Str(spec, key);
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

void ReadGraphic(Graphic& g, const json& spec, TemplateBuildContext& ctx, bool raycastDefault) {
    if (const auto it = spec.find("color"); it != spec.end()) {
        if (const auto c = JsonValues::ColorOf(*it)) {
            g.SetColor(*c);
        } else {
            ctx.Error("color " + it->dump() + " is not a colour");
        }
    }
    g.SetRaycastTarget(JsonValues::Flag(spec, "raycastTarget", raycastDefault));
    if (const auto it = spec.find("material"); it != spec.end()) {
        if (it->is_string()) {
            g.SetMaterial(Material::Named(it->get<std::string>()));
        } else if (it->is_object()) {
            auto m = Material::Named(JsonValues::Str(*it, "name", "Default"));
            if (m == Material::Grey())
                m = std::make_shared<Material>("Grey");
            if (const auto f = it->find("floats"); f != it->end() && f->is_object()) {
                for (const auto& [k, v] : f->items())
                    m->SetFloat(k, v.get<float>());
            }
            if (const auto f = it->find("vectors"); f != it->end() && f->is_object()) {
                for (const auto& [k, v] : f->items()) {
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

void ReadSelectable(Selectable& s, Node& node, const json& spec, TemplateBuildContext& ctx) {
    s.SetInteractable(JsonValues::Flag(spec, "interactable", true));
    s.SetTintEnabled(JsonValues::Flag(spec, "tint", true));
    if (const auto it = spec.find("target"); it != spec.end() && it->is_string()) {
        ctx.Resolve(node, it->get<std::string>(), [&s, &ctx](Node& target) {
            if (auto* g = target.GetComponent<Graphic>()) {
                s.SetTargetGraphic(g);
            } else {
                ctx.Error("target " + target.Name() + " has no graphic");
            }
        });
    }
}

void ReadImage(Node& node, const json& spec, TemplateBuildContext& ctx) {
    auto* img = node.AddComponent<Image>();
    ReadGraphic(*img, spec, ctx, true);
    img->SetSprite(JsonValues::Str(spec, "sprite"));
    img->SetPreserveAspect(JsonValues::Flag(spec, "preserveAspect", false));
    const std::string type = JsonValues::Str(spec, "imageType", "simple");
    if (type == "filled") {
        img->SetType(ImageType::Filled);
        const std::string method = JsonValues::Str(spec, "fillMethod", "radial360");
        img->SetFillMethod(method == "horizontal" ? FillMethod::Horizontal
                           : method == "vertical" ? FillMethod::Vertical
                                                  : FillMethod::Radial360);
        img->SetFillOrigin(static_cast<int>(JsonValues::Number(spec, "fillOrigin", 2)));
        img->SetFillClockwise(JsonValues::Flag(spec, "fillClockwise", true));
        img->SetFillAmount(JsonValues::Number(spec, "fillAmount", 1));
    } else if (type == "sliced") {
        img->SetType(ImageType::Sliced);
    } else if (type != "simple") {
        ctx.Error("unknown imageType " + type);
    }
    if (JsonValues::Flag(spec, "nativeSize", false))
        img->SetNativeSize();
}

void ReadText(Node& node, const json& spec, TemplateBuildContext& ctx) {
    auto* t = node.AddComponent<Text>();
    ReadGraphic(*t, spec, ctx, false);
    t->SetText(JsonValues::Str(spec, "text"));
    t->SetFontSize(JsonValues::Number(spec, "fontSize", 28));
    t->SetBold(JsonValues::Flag(spec, "bold", false));
    TextAnchor a;
    if (ReadAnchor(spec, "alignment", a, ctx))
        t->SetAlignment(a);
    t->SetLineSpacing(JsonValues::Number(spec, "lineSpacing", 0));
    t->SetMaxVisibleLines(static_cast<int>(JsonValues::Number(spec, "maxLines", 0)));
    t->SetWrap(JsonValues::Flag(spec, "wrap", true));
    t->SetRichText(JsonValues::Flag(spec, "richText", true));
    const std::string overflow = JsonValues::Str(spec, "overflow", "overflow");
    t->SetOverflow(overflow == "truncate" ? TextOverflow::Truncate
                   : overflow == "page"   ? TextOverflow::Page
                                          : TextOverflow::Overflow);
}

void ReadButton(Node& node, const json& spec, TemplateBuildContext& ctx) {
    ReadSelectable(*node.AddComponent<Button>(), node, spec, ctx);
}

void ReadToggle(Node& node, const json& spec, TemplateBuildContext& ctx) {
    auto* t = node.AddComponent<Toggle>();
    ReadSelectable(*t, node, spec, ctx);
    const bool on = JsonValues::Flag(spec, "isOn", false);
    t->SetIsOnWithoutNotify(on);
    if (const auto it = spec.find("checkmark"); it != spec.end() && it->is_string()) {
        ctx.Resolve(node, it->get<std::string>(), [t](Node& mark) { t->SetCheckmark(&mark); });
    }
    if (const auto it = spec.find("group"); it != spec.end() && it->is_string()) {
        ctx.Resolve(node, it->get<std::string>(), [t, &ctx](Node& g) {
            if (auto* group = g.GetComponent<ToggleGroup>()) {
                t->SetGroup(group);
            } else {
                ctx.Error("toggle group node " + g.Name() + " has no ToggleGroup");
            }
        });
    }
}

void ReadToggleGroup(Node& node, const json& spec, TemplateBuildContext&) {
    node.AddComponent<ToggleGroup>()->SetAllowSwitchOff(
        JsonValues::Flag(spec, "allowSwitchOff", false));
}

void ReadScrollRect(Node& node, const json& spec, TemplateBuildContext& ctx) {
    auto* s = node.AddComponent<ScrollRect>();
    s->SetHorizontal(JsonValues::Flag(spec, "horizontal", false));
    s->SetVertical(JsonValues::Flag(spec, "vertical", true));
    const std::string movement = JsonValues::Str(spec, "movement", "elastic");
    s->SetMovementType(movement == "clamped"        ? MovementType::Clamped
                       : movement == "unrestricted" ? MovementType::Unrestricted
                                                    : MovementType::Elastic);
    s->SetElasticity(JsonValues::Number(spec, "elasticity", 0.1f));
    s->SetInertia(JsonValues::Flag(spec, "inertia", true));
    s->SetDecelerationRate(JsonValues::Number(spec, "decelerationRate", 0.135f));
    s->SetScrollSensitivity(JsonValues::Number(spec, "scrollSensitivity", 40));
    const std::string content = JsonValues::Str(spec, "content");
    if (content.empty()) {
        ctx.Error("ScrollRect without \"content\"");
    } else {
        ctx.Resolve(node, content, [s](Node& n) { s->SetContent(&n); });
    }
    if (const std::string v = JsonValues::Str(spec, "viewport"); !v.empty()) {
        ctx.Resolve(node, v, [s](Node& n) { s->SetViewport(&n); });
    }
    if (const std::string bar = JsonValues::Str(spec, "scrollbar"); !bar.empty()) {
        ctx.Resolve(node, bar, [s, &ctx](Node& n) {
            if (auto* b = n.GetComponent<Scrollbar>()) {
                s->SetVerticalScrollbar(b);
            } else {
                ctx.Error("scrollbar node " + n.Name() + " has no Scrollbar");
            }
        });
    }
}

void ReadScrollbar(Node& node, const json& spec, TemplateBuildContext& ctx) {
    auto* b = node.AddComponent<Scrollbar>();
    const std::string dir = JsonValues::Str(spec, "direction", "bottomToTop");
    b->SetDirection(dir == "topToBottom"   ? ScrollbarDirection::TopToBottom
                    : dir == "leftToRight" ? ScrollbarDirection::LeftToRight
                    : dir == "rightToLeft" ? ScrollbarDirection::RightToLeft
                                           : ScrollbarDirection::BottomToTop);
    b->SetSize(JsonValues::Number(spec, "size", 0.2f));
    b->SetValueWithoutNotify(JsonValues::Number(spec, "value", 1));
    if (const std::string h = JsonValues::Str(spec, "handle"); !h.empty()) {
        ctx.Resolve(node, h, [b](Node& n) { b->SetHandle(&n); });
    }
}

void ReadLayoutGroup(LayoutGroup& g, const json& spec, TemplateBuildContext& ctx) {
    if (const auto it = spec.find("padding"); it != spec.end()) {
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
    g.SetSpacing(JsonValues::Number(spec, "spacing", 0));
    TextAnchor a;
    if (ReadAnchor(spec, "childAlignment", a, ctx))
        g.SetChildAlignment(a);
    g.SetChildControlSize(JsonValues::Flag(spec, "controlWidth", true),
                          JsonValues::Flag(spec, "controlHeight", true));
    g.SetChildForceExpand(JsonValues::Flag(spec, "expandWidth", false),
                          JsonValues::Flag(spec, "expandHeight", false));
}

FitMode ReadFit(const json& spec, const char* key, TemplateBuildContext& ctx) {
    const std::string s = JsonValues::Str(spec, key, "unconstrained");
    if (s == "preferred")
        return FitMode::PreferredSize;
    if (s == "min")
        return FitMode::MinSize;
    if (s != "unconstrained")
        ctx.Error(std::string(key) + ": unknown fit " + s);
    return FitMode::Unconstrained;
}

void ReadFitter(Node& node, const json& spec, TemplateBuildContext& ctx) {
    auto* f = node.AddComponent<ContentSizeFitter>();
    f->SetHorizontalFit(ReadFit(spec, "horizontal", ctx));
    f->SetVerticalFit(ReadFit(spec, "vertical", ctx));
}

void ReadLayoutElement(Node& node, const json& spec, TemplateBuildContext&) {
    auto* e = node.AddComponent<LayoutElement>();
    e->SetIgnoreLayout(JsonValues::Flag(spec, "ignoreLayout", false));
    e->SetMinSize(JsonValues::Number(spec, "minWidth", -1),
                  JsonValues::Number(spec, "minHeight", -1));
    e->SetPreferredSize(JsonValues::Number(spec, "preferredWidth", -1),
                        JsonValues::Number(spec, "preferredHeight", -1));
    e->SetFlexibleSize(JsonValues::Number(spec, "flexibleWidth", -1),
                       JsonValues::Number(spec, "flexibleHeight", -1));
}

void ReadCanvasGroup(Node& node, const json& spec, TemplateBuildContext&) {
    auto* g = node.AddComponent<CanvasGroup>();
    g->SetAlpha(JsonValues::Number(spec, "alpha", 1));
    g->SetInteractable(JsonValues::Flag(spec, "interactable", true));
    g->SetBlocksRaycasts(JsonValues::Flag(spec, "blocksRaycasts", true));
}

// A view pool whose instances live under this node: {"type": "Pool", "name": "ChatContent",
// "prefabs": {"ChatBubble": "Prefabs/UI/Chat/ChatBubble"}}.
void ReadPool(Node& node, const json& spec, TemplateBuildContext& ctx) {
    const std::string name = JsonValues::Str(spec, "name");
    if (name.empty()) {
        ctx.Error("Pool without \"name\"");
        return;
    }
    ViewPools::CreatePool(name, &node);
    if (const auto it = spec.find("prefabs"); it != spec.end() && it->is_object()) {
        for (const auto& [prefab, path] : it->items()) {
            if (!path.is_string() || !ViewPools::AddPrefab(name, prefab, path.get<std::string>())) {
                ctx.Error("pool " + name + ": no template for " + prefab);
            }
        }
    }
}

// {"type": "Animator", "default": "Wait", "layers": {"Base Layer": {"Play": {"frames": [...],
// "fps": 6, "loop": true, "tracks": [{"property": "scale", "from": 1, "to": 1.2, "duration": 0.5,
// "loop": "pingpong", "ease": "inOutSine"}]}}}}
void ReadAnimator(Node& node, const json& spec, TemplateBuildContext& ctx) {
    auto* a = node.AddComponent<Animator>();
    static const std::map<std::string, Ease> eases = {
        {"linear", Ease::Linear},         {"inQuad", Ease::InQuad},
        {"outQuad", Ease::OutQuad},       {"inOutQuad", Ease::InOutQuad},
        {"inSine", Ease::InSine},         {"outSine", Ease::OutSine},
        {"inOutSine", Ease::InOutSine},   {"outBack", Ease::OutBack},
        {"inOutCubic", Ease::InOutCubic},
    };
    const auto layers = spec.find("layers");
    if (layers == spec.end() || !layers->is_object()) {
        ctx.Error("Animator without \"layers\"");
        return;
    }
    for (const auto& [layer, states] : layers->items()) {
        for (const auto& [name, st] : states.items()) {
            Animator::State state;
            if (const auto f = st.find("frames"); f != st.end() && f->is_array()) {
                for (const auto& fr : *f)
                    state.frames.push_back(fr.get<std::string>());
            }
            state.framesPerSecond = JsonValues::Number(st, "fps", 8);
            state.loopFrames = JsonValues::Flag(st, "loop", true);
            if (const auto tr = st.find("tracks"); tr != st.end() && tr->is_array()) {
                for (const auto& t : *tr) {
                    Animator::Track track;
                    track.property = JsonValues::Str(t, "property");
                    track.from = JsonValues::Number(t, "from", 0);
                    track.to = JsonValues::Number(t, "to", 1);
                    track.duration = JsonValues::Number(t, "duration", 1);
                    const std::string loop = JsonValues::Str(t, "loop", "once");
                    track.loop = loop == "restart"    ? Animator::Loop::Restart
                                 : loop == "pingpong" ? Animator::Loop::PingPong
                                                      : Animator::Loop::Once;
                    const auto e = eases.find(JsonValues::Str(t, "ease", "linear"));
                    if (e != eases.end())
                        track.ease = e->second;
                    state.tracks.push_back(track);
                }
            }
            a->AddState(layer, name, std::move(state));
        }
    }
    a->SetDefaultState(JsonValues::Str(spec, "default"));
}

void ReadParticles(Node& node, const json& spec, TemplateBuildContext& ctx) {
    auto* p = node.AddComponent<ParticleSystem>();
    ParticleSystem::Settings s;
    s.sprite = JsonValues::Str(spec, "sprite");
    s.rate = JsonValues::Number(spec, "rate", s.rate);
    s.burst = static_cast<int>(JsonValues::Number(spec, "burst", static_cast<float>(s.burst)));
    s.duration = JsonValues::Number(spec, "duration", s.duration);
    s.looping = JsonValues::Flag(spec, "looping", s.looping);
    s.lifetime = JsonValues::Number(spec, "lifetime", s.lifetime);
    s.speedMin = JsonValues::Number(spec, "speedMin", s.speedMin);
    s.speedMax = JsonValues::Number(spec, "speedMax", s.speedMax);
    s.angleMin = JsonValues::Number(spec, "angleMin", s.angleMin);
    s.angleMax = JsonValues::Number(spec, "angleMax", s.angleMax);
    s.gravity = JsonValues::Number(spec, "gravity", s.gravity);
    s.startSize = JsonValues::Number(spec, "startSize", s.startSize);
    s.endSize = JsonValues::Number(spec, "endSize", s.endSize);
    if (const auto it = spec.find("startColor"); it != spec.end())
        s.startColor = JsonValues::ColorOf(*it).value_or(s.startColor);
    if (const auto it = spec.find("endColor"); it != spec.end())
        s.endColor = JsonValues::ColorOf(*it).value_or(s.endColor);
    s.maxParticles = static_cast<int>(
        JsonValues::Number(spec, "maxParticles", static_cast<float>(s.maxParticles)));
    s.playOnEnable = JsonValues::Flag(spec, "playOnEnable", false);
    s.seed = static_cast<std::uint32_t>(JsonValues::Number(spec, "seed", 1));
    p->SetSettings(s);
    p->SetRaycastTarget(false);
}

void ReadNoise(Node& node, const json& spec, TemplateBuildContext& ctx) {
    auto* n = node.AddComponent<NoiseOverlay>();
    ReadGraphic(*n, spec, ctx, false);
    n->SetAlpha(JsonValues::Number(spec, "alpha", 0));
    n->SetEnabled(JsonValues::Flag(spec, "enabled", false));
}

void ReadGlitch(Node& node, const json& spec, TemplateBuildContext&) {
    auto* g = node.AddComponent<GlitchEffect>();
    g->SetIntensity(JsonValues::Number(spec, "intensity", 0.5f));
    g->SetDisplacementMap(JsonValues::Str(spec, "displacementMap"));
    g->SetEnabled(JsonValues::Flag(spec, "enabled", false));
}

template <typename T>
Entry Make(void (*read)(Node&, const json&, TemplateBuildContext&)) {
    return {read, [](const Node& n) { return n.GetComponent<T>() != nullptr; }};
}

}  // namespace

void WidgetReaders::AddTo(std::map<std::string, Entry>& m) {
    m["Image"] = Make<Image>(ReadImage);
    m["Text"] = Make<Text>(ReadText);
    m["Button"] = Make<Button>(ReadButton);
    m["Toggle"] = Make<Toggle>(ReadToggle);
    m["ToggleGroup"] = Make<ToggleGroup>(ReadToggleGroup);
    m["ScrollRect"] = Make<ScrollRect>(ReadScrollRect);
    m["Scrollbar"] = Make<Scrollbar>(ReadScrollbar);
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
    m["RectMask"] = Make<RectMask>(
        [](Node& n, const json&, TemplateBuildContext&) { n.AddComponent<RectMask>(); });
    m["InputMask"] = Make<InputMask>(
        [](Node& n, const json&, TemplateBuildContext&) { n.AddComponent<InputMask>(); });
    m["Animator"] = Make<Animator>(ReadAnimator);
    m["ParticleSystem"] = Make<ParticleSystem>(ReadParticles);
    m["NoiseOverlay"] = Make<NoiseOverlay>(ReadNoise);
    m["GlitchEffect"] = Make<GlitchEffect>(ReadGlitch);
    m["Pool"] = {ReadPool, [](const Node&) { return true; }};
    m["Graphic"] = {
        [](Node&, const json&, TemplateBuildContext& c) { c.Error("Graphic is abstract"); },
        [](const Node& n) { return n.GetComponent<Graphic>() != nullptr; }};
}

}  // namespace fog
