// Fuzz target: a view template from any text, parsed and, when valid, built into a tree.
#include <cstdint>
#include <string_view>

#include "platform/base/Logger.h"
#include "platform/prefab/TemplateBuilder.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/scene/Node.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fog::Logger::SetEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto tpl = fog::TemplateLibrary::Parse("Prefabs/Fuzz/Template", text);
    if (!tpl)
        return 0;
    fog::Node root("Root");
    fog::TemplateBuilder::Build(root, *tpl);
    return 0;
}
