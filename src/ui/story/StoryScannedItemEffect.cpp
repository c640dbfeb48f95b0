/*
 * Runs one marker from set-up to its burst. Init gives it an item, a line index, a tap callback
 * and a clip area; a tap only passes the item id to the callback, and Explode plays the ending.
 * Explode takes one of three ways: reduced motion, a later line, or the first line with its flying
 * light. Markers are reused through a pool, so Init has to undo what Explode left behind, namely
 * the disabled button and the hidden light.
 */
#include "ui/story/StoryScannedItemEffect.h"

#include <cmath>
#include <vector>

#include "platform/motion/NodeTweens.h"
#include "platform/pool/ViewPools.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/ParticleSystem.h"
#include "services/PlayerSettings.h"
#include "ui/shell/UIRoot.h"
#include "ui/story/StoryAudio.h"

namespace fog {

void StoryScannedItemEffect::Awake() {
    ViewBinder bind(GetNode());
    m_explodeEffect = bind.Field<ParticleSystem>("m_explodeEffect");
    m_lightObj = bind.FieldNode("m_lightObj");
    m_btn = GetNode().GetComponent<Button>();
    // Attached here and not in Init, so a marker that is set up again does not call back twice for
    // one tap.
    if (m_btn)
        m_btn->OnClick().Add([this] { OnClick(); });
}

void StoryScannedItemEffect::Init(int itemId, int index, std::function<void(int)> cb,
                                  const std::array<Vector3, 4>& cutConers) {
    // A return to the pool still pending from the last use would otherwise take the marker away
    // during the new one.
    m_tasks.CancelAll();
    m_itemId = itemId;
    m_index = index;
    m_cb = std::move(cb);
    if (m_lightObj) {
        m_lightObj->SetActive(true);
        std::vector<Graphic*> graphics;
        m_lightObj->GetComponentsInChildren(graphics);
        for (Graphic* g : graphics) {
            Material& m = g->MaterialForWrite();
            // Corner 0 is the bottom-left and corner 2 the top-right, which together give the clip
            // area's minimum and maximum.
            m.SetFloat("_MinX", cutConers[0].x);
            m.SetFloat("_MinY", cutConers[0].y);
            m.SetFloat("_MaxX", cutConers[2].x);
            m.SetFloat("_MaxY", cutConers[2].y);
        }
    }
    if (m_btn)
        m_btn->SetInteractable(true);
}

void StoryScannedItemEffect::OnClick() {
    if (m_cb)
        m_cb(m_itemId);
}

float StoryScannedItemEffect::Explode() {
    // Switched off first, so a marker that is already bursting takes no more taps.
    if (m_btn)
        m_btn->SetInteractable(false);
    // Under reduced motion nothing bursts and no light flies: the marker simply goes.
    const bool still = PlayerSettings::Instance().Get().reducedMotion;
    if (m_explodeEffect && !still) {
        m_explodeEffect->Clear();
        m_explodeEffect->Play();
    }
    if (m_lightObj)
        m_lightObj->SetActive(false);
    if (still) {
        // Only the first line plays the sound, so an item that spans several lines is heard once.
        if (m_index == 0)
            StoryAudio::PlaySound(kCollectSound);
        // Waiting for the frame end keeps the marker spawned until the caller of Explode is done
        // with it.
        m_tasks.AtEndOfFrame([this] { ReturnToPool(); });
        return 0.0f;
    }
    if (m_index != 0) {
        // The later lines only burst; they go back to the pool once the burst is over.
        m_tasks.After(kAfterFlight, [this] { ReturnToPool(); });
        return 0.0f;
    }
    StoryAudio::PlaySound(kCollectSound);
    Node* light = ViewPools::Spawn(kPool, kLightEffect);
    if (!light)
        return 0.0f;
    light->Rect().SetWorldPosition(Rect().WorldPosition());
    light->SetParent(nullptr, true);
    auto* particles = light->GetComponentInChildren<ParticleSystem>();
    if (particles)
        particles->Play();
    const Vector3 from = light->Rect().WorldPosition();
    // Without a UIRoot the light drops straight down from where it starts.
    const Vector3 target = UIRoot::Instance() ? UIRoot::Instance()->GetColleciontBtnWorldPos()
                                              : Vector3{from.x, -6.4f, 0.0f};
    const float dx = target.x - from.x;
    const float dy = target.y - from.y;
    // Constant speed, so the time grows with the distance: from y 3.6 straight down to -6.4 is 10
    // units, which takes 2 seconds.
    const float duration = std::sqrt(dx * dx + dy * dy) / kFlightSpeed;
    Sequence seq = Tweens::NewSequence();
    seq.Append(NodeTweens::MoveWorld(*light, target, duration));
    seq.AppendCallback([particles] {
        if (particles)
            particles->Stop();
    });
    // The pause leaves particles already in the air time to fade before the light goes back to the
    // pool.
    seq.AppendInterval(kAfterFlight);
    seq.AppendCallback([light] { ViewPools::Despawn(kPool, light); });
    seq.AppendCallback(m_tasks.Guard([this] { ReturnToPool(); }));
    seq.SetTarget(light);
    // Covers the flight alone; for a flight of 2 seconds the marker itself returns after 2.8.
    return duration;
}

void StoryScannedItemEffect::ReturnToPool() {
    // A marker that did not come from the pool is only switched off.
    if (ViewPools::IsSpawned(kPool, &GetNode())) {
        ViewPools::Despawn(kPool, &GetNode());
    } else {
        GetNode().SetActive(false);
    }
}

}  // namespace fog
