/*
 * A thin front to TemplateLibrary for loading templates and adding instances of them.
 */
#include "ui/shell/UGUIHelper.h"

#include "platform/prefab/TemplateLibrary.h"

namespace fog {

Node* UGUIHelper::AddChild(Node& parent, std::string_view path) {
    return TemplateLibrary::AddChild(parent, path);
}

Node* UGUIHelper::AddChild(Node& parent, const TemplateRef& tpl) {
    // An empty reference gives nullptr, so a failed load can be passed in.
    return tpl ? TemplateLibrary::AddChild(parent, tpl) : nullptr;
}

TemplateRef UGUIHelper::LoadTemplateByPath(std::string_view path) {
    return TemplateLibrary::Load(path);
}

}  // namespace fog
