/*
 * Polls the input once per Update: a back press is answered through the hooks first, then the
 * acceleration is sampled while isCanShake says yes.
 */
#include "services/DeviceController.h"

#include "core/EventNames.h"
#include "platform/base/Messenger.h"
#include "platform/input/Input.h"

namespace fog {

DeviceController::DeviceController() {
    instance = this;
}

DeviceController::~DeviceController() {
    // A newer controller may have taken the pointer over, so only the one it still names clears
    // it.
    if (instance == this)
        instance = nullptr;
}

void DeviceController::Update() {
    if (Input::BackPressed())
        HandleBack();
    if (isCanShake && isCanShake())
        SampleShake();
}

void DeviceController::HandleBack() {
    if (!isSubViewShowing || !goBack || !requestQuit)
        return;
    if (isSubViewShowing())
        goBack();
    else
        requestQuit();
}

void DeviceController::SampleShake() {
    const Vector3 a = Input::Acceleration();
    // Taken before the stored sample is overwritten: x going from 0 to 2 gives 2, a shake, and
    // back to 0 gives -2, which is none.
    m_changeX = a.x - m_lastX;
    m_changeY = a.y - m_lastY;
    m_lastX = a.x;
    m_lastY = a.y;
    // Only a rise counts: the phone jerked one way, not settling back.
    if (m_changeY > kShakeChange || m_changeX > kShakeChange) {
        Input::Vibrate();
        Messenger::Broadcast(EventNames::MSG_SHAKE_EVENT, true);
    }
}

}  // namespace fog
