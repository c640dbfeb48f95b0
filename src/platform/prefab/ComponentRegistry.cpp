/*
 * Maps component type names to their readers in one map, filled with the platform's widgets at
 * first use, so other registrations come on top.
 */
#include "platform/prefab/ComponentRegistry.h"

#include <map>

#include "platform/prefab/WidgetReaders.h"

namespace fog {

namespace {

std::map<std::string, ComponentRegistry::Entry>& Readers() {
    static std::map<std::string, ComponentRegistry::Entry> readers = [] {
        std::map<std::string, ComponentRegistry::Entry> m;
        WidgetReaders::AddTo(m);
        return m;
    }();
    return readers;
}

}  // namespace

void ComponentRegistry::Register(const std::string& type, Reader reader, Has has) {
    // Registering an existing type, built-in ones included, replaces it.
    Readers()[type] = {std::move(reader), std::move(has)};
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& type) {
    const auto it = Readers().find(type);
    // std::map does not move its entries, so the pointer survives later registrations.
    return it == Readers().end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Types() {
    std::vector<std::string> out;
    for (const auto& [type, reader] : Readers())
        out.push_back(type);
    return out;
}

}  // namespace fog
