/*
 * Shows and hides a main interface by moving and resizing its rectangle. Init must run first,
 * because it stores in m_size the parent's size, which Show restores after Hide has collapsed the
 * rectangle.
 */
#include "ui/shell/BaseMainInterface.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"

namespace fog {

RectTransform* BaseMainInterface::RectTrans() const {
    return &Rect();
}

void BaseMainInterface::Init() {
    if (Node* parent = GetNode().Parent())
        m_size = parent->Rect().Size();
    Rect().SetSize(m_size);
}

void BaseMainInterface::Show() {
    Rect().SetAnchoredPosition({0, 0});
    Rect().SetSize(m_size);
    IsShow = true;
}

void BaseMainInterface::Hide() {
    Rect().SetAnchoredPosition({10000, 10000});
    Rect().SetSize({0, 0});
    IsShow = false;
}

}  // namespace fog
