/*
 * Builds the widget gallery from its template and wires the widgets to each other. Widgets are
 * looked up by field name through one ViewBinder, and each section runs only if its widget was
 * found, so a template with gaps still gives a partly working screen. Build returns at once; what
 * happens later lives in click handlers, timers and endless tweens. Those handlers hold raw
 * pointers to nodes of the scene, and shared pointers for the counters and sets that must outlive
 * Build.
 */
#include "GalleryScene.h"

#include <memory>
#include <set>
#include <string>

#include "GalleryLinks.h"
#include "platform/base/Logger.h"
#include "platform/base/Timers.h"
#include "platform/motion/NodeTweens.h"
#include "platform/pool/ViewPools.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/runtime/SceneRegistry.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/GlitchEffect.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/NoiseOverlay.h"
#include "platform/widgets/ParticleSystem.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"

namespace fog {

void GalleryScene::Register() {
    SceneRegistry::Register(kName, &GalleryScene::Build);
}

void GalleryScene::Build(Node& root) {
    Node* gallery = TemplateLibrary::AddChild(root, kTemplate);
    if (!gallery)
        return;
    ViewBinder bind(*gallery);

    // Buttons: a click counter, and the clue flash of noise and glitch for a moment.
    Text* buttonText = bind.Field<Text>("m_buttonStatus");
    // Shared, because the handler goes on counting after Build has returned.
    auto clicks = std::make_shared<int>(0);
    if (auto* a = bind.Field<Button>("m_buttonA")) {
        a->OnClick().Add([buttonText, clicks] {
            if (buttonText)
                buttonText->SetText("按钮 " + std::to_string(++*clicks));
        });
    }
    NoiseOverlay* noise = bind.Field<NoiseOverlay>("m_noise");
    GlitchEffect* glitch = bind.Field<GlitchEffect>("m_glitch");
    const float flashTime = bind.Float("FlashTime", 0.5f);
    const float noiseAlpha = bind.Float("NoiseAlpha", 0.2f);
    // The flash needs its button and both effects; with one of them missing the button does
    // nothing.
    if (auto* flash = bind.Field<Button>("m_flashButton"); flash && noise && glitch) {
        flash->OnClick().Add([noise, glitch, flashTime, noiseAlpha] {
            noise->SetEnabled(true);
            noise->SetAlpha(noiseAlpha);
            glitch->SetEnabled(true);
            // The handler returns at once and the timer switches both effects off again after the
            // flash time.
            Timers::After(flashTime, [noise, glitch] {
                noise->SetAlpha(0);
                noise->SetEnabled(false);
                glitch->SetEnabled(false);
            });
        });
    }

    // The input mask: for a moment nothing under it can be pressed.
    if (auto* maskButton = bind.Field<Button>("m_maskButton")) {
        Node* mask = bind.FieldNode("m_mask");
        const float maskTime = bind.Float("MaskTime", 1.0f);
        maskButton->OnClick().Add([mask, maskTime] {
            if (!mask)
                return;
            // The mask is an ordinary node that lies over the others while active; the timer takes
            // it away again.
            mask->SetActive(true);
            Timers::After(maskTime, [mask] { mask->SetActive(false); });
        });
    }

    // Toggle group: the status follows the tab that is on.
    Text* toggleStatus = bind.Field<Text>("m_toggleStatus");
    if (auto* group = bind.Field<ToggleGroup>("m_toggleGroup")) {
        for (Toggle* t : group->Toggles()) {
            // Copied as a string, since the handler below keeps it for later changes.
            const std::string name = t->GetNode().Name();
            if (Node* label = t->GetNode().Find("Label")) {
                if (auto* text = label->GetComponent<Text>())
                    text->SetText(name);
            }
            t->OnValueChanged().Add([toggleStatus, name](bool on) {
                // A toggle that goes off also reports a change. Only the one going on writes the
                // status, so the order of the two reports does not matter.
                if (on && toggleStatus)
                    toggleStatus->SetText("选中：" + name);
            });
        }
    }

    // Links in the rich text.
    if (auto* rich = bind.Field<Text>("m_richText")) {
        // The component is added here rather than in the template, and it puts its tag registry on
        // this text when it awakes.
        auto* links = rich->GetNode().AddComponent<GalleryLinks>();
        Text* status = bind.Field<Text>("m_linkStatus");
        links->SetOnLink([status](int id, const std::string& text) {
            if (status)
                status->SetText("链接 " + std::to_string(id) + "：<b>" + text + "</b>");
        });
    }

    // Tweens that keep running.
    if (auto* radial = bind.Field<Image>("m_radial")) {
        // Runs from the fill set in the template to 0.05 in two seconds and back. The target ties
        // the tween to the image's node.
        Tweens::To([radial] { return radial->FillAmount(); },
                   [radial](float v) { radial->SetFillAmount(v); }, 0.05f, 2.0f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(&radial->GetNode());
    }
    if (auto* bar = bind.Field<Image>("m_bar")) {
        Tweens::To([bar] { return bar->FillAmount(); }, [bar](float v) { bar->SetFillAmount(v); },
                   1.0f, 1.5f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(&bar->GetNode());
    }
    if (Node* mover = bind.FieldNode("m_mover")) {
        NodeTweens::MoveAnchoredX(*mover, 250, 1.5f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
    }
    if (Node* spinner = bind.FieldNode("m_spinner")) {
        // One full turn in three seconds. The end angle looks like the start, so the restart does
        // not show; an easing other than linear would make the spinner slow down once a turn.
        NodeTweens::Rotate(*spinner, {0, 0, -360}, 3.0f)
            .SetLoops(-1, LoopType::Restart)
            .SetEase(Ease::Linear);
    }
    if (auto* fader = bind.Field<Image>("m_fader")) {
        NodeTweens::Fade(*fader, 0.15f, 1.2f).SetLoops(-1, LoopType::Yoyo);
    }
    if (auto* shaker = bind.Field<Button>("m_shaker")) {
        Node* node = &shaker->GetNode();
        shaker->OnClick().Add([node] {
            // A shake still running is ended first, so quick presses do not leave two tweens
            // turning the same node.
            NodeTweens::Kill(*node, true);
            NodeTweens::ShakeRotation(*node, 0.8f, 60, 10, 0, true);
        });
    }

    // A view pool: spawned rows go into the list; a row's button gives it back.
    Node* list = bind.FieldNode("m_poolList");
    // The rows that already have their button wired. The pool hands out the same nodes again, so a
    // row that was given back and spawned anew must not get a second handler, or one click would
    // despawn it twice.
    auto wired = std::make_shared<std::set<Node*>>();
    // Counts spawns, not visible rows: after the two first rows, the next is number 3 even if one
    // was given back.
    auto count = std::make_shared<int>(0);
    if (auto* spawn = bind.Field<Button>("m_spawn"); spawn && list) {
        spawn->OnClick().Add([list, wired, count] {
            Node* row = ViewPools::Spawn("GalleryRows", "GalleryRow");
            if (!row)
                return;
            row->SetParent(list, false);
            ViewBinder rowBind(*row);
            if (auto* label = rowBind.Field<Text>("m_label")) {
                label->SetText("第 " + std::to_string(++*count) + " 行 · pooled row");
            }
            // The second member of the insert result is true only the first time this node is
            // seen.
            if (wired->insert(row).second) {
                if (auto* b = rowBind.Field<Button>("m_button")) {
                    b->OnClick().Add([row] { ViewPools::Despawn("GalleryRows", row); });
                }
            }
        });
        // Two rows from the start, so the pool shows in the picture.
        spawn->Press();
        // Pressing the button takes the same path as a player's click, so these rows are numbered
        // and wired like later ones.
        spawn->Press();
    }

    if (auto* burst = bind.Field<Button>("m_burst")) {
        ParticleSystem* emitter = bind.Field<ParticleSystem>("m_emitter");
        burst->OnClick().Add([emitter] {
            if (emitter)
                emitter->Play();
        });
        // One burst at the start as well, so particles show without a click.
        if (emitter)
            emitter->Play();
    }

    // Checked last, when every field of the gallery has been asked for. A failure is only logged,
    // because each section has already tested its own widgets.
    if (!bind.Ok())
        Logger::Error("SYSTEM", "The gallery did not bind all its widgets");
}

}  // namespace fog
