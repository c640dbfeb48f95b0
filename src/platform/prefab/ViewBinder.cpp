/*
 * Looks up a view's nodes and values through the ViewFields that the template builder left on its
 * node. Field lookups resolve stored paths from that node; a failed one is logged, added to the
 * binder's error list and answered with null or a shorter list, so binding can go on and report
 * all problems together. Value getters fall back quietly instead. CheckAll runs the same lookups
 * over a whole instance and also tests each field's component type.
 */
#include "platform/prefab/ViewBinder.h"

#include <functional>

#include "platform/base/Logger.h"
#include "platform/prefab/ComponentRegistry.h"

namespace fog {

namespace {

// Walks up from the node to the nearest ViewFields with a template path, so a view node without
// fields of its own is still reported under the template around it.
std::string TemplateOf(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        if (const auto* f = n->GetComponent<ViewFields>()) {
            if (!f->templatePath.empty())
                return f->templatePath;
        }
    }
    return "(no template)";
}

}  // namespace

// The ViewFields is looked up once, here; one added to the node later is not seen. The binder
// keeps a reference to the node and must not outlive it.
ViewBinder::ViewBinder(Node& node)
    : m_node(node), m_fields(node.GetComponent<ViewFields>()), m_templatePath(TemplateOf(node)) {}

void ViewBinder::Fail(const std::string& what, const std::string& why) {
    const std::string line =
        "Template " + m_templatePath + " (" + m_node.Name() + "): " + what + ": " + why;
    Logger::Error("SYSTEM", "{0}", line);
    m_errors.push_back(line);
}

// Distinguishes two failures: the template has no such field, or it has one whose path leads to no
// node. Both return null. List fields are kept apart and are not found here.
Node* ViewBinder::FieldNode(std::string_view field) {
    const std::string name(field);
    if (!m_fields || !m_fields->fields.count(name)) {
        Fail(name, "no such field");
        return nullptr;
    }
    const auto& f = m_fields->fields.at(name);
    Node* n = m_node.Find(f.path);
    if (!n)
        Fail(name, "no child '" + f.path + "'");
    return n;
}

// Because missing children are left out, positions can shift: for A0, A1, A2 without A1, the
// result holds A0 at 0 and A2 at 1. A list that exists but is empty gives an empty result and no
// error.
std::vector<Node*> ViewBinder::FieldNodes(std::string_view field) {
    const std::string name(field);
    std::vector<Node*> out;
    if (!m_fields || !m_fields->lists.count(name)) {
        Fail(name, "no such list field");
        return out;
    }
    for (const auto& f : m_fields->lists.at(name)) {
        if (Node* n = m_node.Find(f.path)) {
            out.push_back(n);
        } else {
            Fail(name, "no child '" + f.path + "'");
        }
    }
    return out;
}

Node* ViewBinder::Child(std::string_view path) {
    Node* n = m_node.Find(path);
    if (!n)
        Fail(std::string(path), "no child '" + std::string(path) + "'");
    return n;
}

// Points into the ViewFields' own JSON, so the pointer is good only while that component lives and
// its values are unchanged. A JSON null counts as present here, but the typed getters answer it
// with their fallback.
const nlohmann::json* ViewBinder::Value(std::string_view name) const {
    if (!m_fields)
        return nullptr;
    const auto it = m_fields->values.find(std::string(name));
    return it == m_fields->values.end() ? nullptr : &*it;
}

float ViewBinder::Float(std::string_view name, float fallback) const {
    const auto* v = Value(name);
    return v && v->is_number() ? v->get<float>() : fallback;
}

// Accepts any JSON number; a fraction is cut off, so 2.7 gives 2.
int ViewBinder::Int(std::string_view name, int fallback) const {
    const auto* v = Value(name);
    return v && v->is_number() ? v->get<int>() : fallback;
}

// Only true and false count; a 1 in the template gives the fallback.
bool ViewBinder::Bool(std::string_view name, bool fallback) const {
    const auto* v = Value(name);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string ViewBinder::String(std::string_view name, const std::string& fallback) const {
    const auto* v = Value(name);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

// Visits the tree depth first, a node before its children, and gathers the errors of all nodes
// with a ViewFields. Each failure is also logged as it is found.
std::vector<std::string> ViewBinder::CheckAll(Node& root) {
    std::vector<std::string> errors;
    // A std::function rather than a plain lambda, because it has to call itself by name.
    std::function<void(Node&)> visit = [&](Node& node) {
        if (auto* f = node.GetComponent<ViewFields>()) {
            ViewBinder binder(node);
            // Tests the component type of a node already found. A null target has been reported by
            // the lookup, so it is skipped here to avoid a second error; an empty type or "Node"
            // asks for no component.
            auto check = [&binder](const std::string& name, const ViewFields::Field& field,
                                   Node* target) {
                if (!target || field.type.empty() || field.type == "Node")
                    return;
                const auto* entry = ComponentRegistry::Find(field.type);
                if (!entry) {
                    binder.Fail(name, "unknown component type '" + field.type + "'");
                } else if (!entry->has(*target)) {
                    binder.Fail(name, "child '" + field.path + "' has no " + field.type);
                }
            };
            for (const auto& [name, field] : f->fields)
                check(name, field, binder.FieldNode(name));
            for (const auto& [name, list] : f->lists) {
                for (const auto& field : list) {
                    // Looks up each entry itself instead of calling FieldNodes, which drops
                    // missing children and would lose the pairing of node and expected type.
                    Node* target = node.Find(field.path);
                    if (!target)
                        binder.Fail(name, "no child '" + field.path + "'");
                    check(name, field, target);
                }
            }
            // The binder ends with this block, so its errors are copied out first.
            errors.insert(errors.end(), binder.Errors().begin(), binder.Errors().end());
        }
        for (Node* child : node.Children())
            visit(*child);
    };
    visit(root);
    return errors;
}

}  // namespace fog
