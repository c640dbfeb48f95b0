/*
 * Turns a parsed template into live nodes in two passes. Build makes the root, and BuildNode walks
 * the JSON from there, adding components, fields and children as it goes. A reader that needs
 * another node queues a path and a callback through Resolve; Finish runs that queue once the tree
 * is complete, before the deferred Awake calls are released and the root gets its final active
 * state. One BuildContext serves the whole build, and its templatePath and nodePath must match the
 * node being worked on, because errors and queued entries copy them.
 */
#include "platform/prefab/TemplateBuilder.h"

#include "platform/base/Logger.h"
#include "platform/prefab/ComponentRegistry.h"
#include "platform/prefab/JsonValues.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/prefab/ViewFields.h"
#include "platform/scene/Node.h"

namespace fog {

namespace {

using nlohmann::json;

// Carries the current position, the error list and the queue of references through one build. It
// lives on Build's stack and queued callbacks may hold a reference to it, so Finish has to run
// before Build returns.
class BuildContext : public TemplateBuildContext {
public:
    explicit BuildContext(std::vector<std::string>* errors) : m_errors(errors) {}

    // Logs the message with the current position and, when the caller gave a list, appends the
    // same line there. It never stops the build; the caller decides what to skip.
    void Error(const std::string& message) override {
        const std::string line = "Template " + templatePath + " at " + nodePath + ": " + message;
        Logger::Error("SYSTEM", "{0}", line);
        if (m_errors)
            m_errors->push_back(line);
    }

    // Only queues the request. BuildNode runs a node's components before it creates the children,
    // so a path to a child could not be found yet. The current paths are copied because they will
    // have moved on by the time Finish runs.
    void Resolve(Node& from, const std::string& path, std::function<void(Node&)> then) override {
        m_pending.push_back({&from, path, std::move(then), templatePath, nodePath});
    }

    // Looks up each queued path from the node that asked and hands the target to its callback. A
    // callback must not call Resolve: appending to m_pending could invalidate this loop.
    void Finish() {
        for (auto& p : m_pending) {
            Node* target = p.from->Find(p.path);
            // Puts back the position of the request, so that an error here or inside the callback
            // names the node that asked, not the node built last.
            templatePath = p.templatePath;
            nodePath = p.nodePath;
            if (!target) {
                Error("no node '" + p.path + "'");
                continue;
            }
            p.then(*target);
        }
        m_pending.clear();
    }

    std::string templatePath;
    std::string nodePath;
    // Number of nested templates currently open; 0 while the outermost one is built.
    int depth = 0;

private:
    struct Pending {
        Node* from;
        std::string path;
        std::function<void(Node&)> then;
        std::string templatePath;
        std::string nodePath;
    };
    // May be null, in which case problems are only logged.
    std::vector<std::string>* m_errors;
    std::vector<Pending> m_pending;
};

// Declared ahead because BuildNode and BuildNestedTemplate call each other.
void BuildNode(Node& node, const json& desc, BuildContext& ctx, const std::string& path);

// Builds the nested template's root onto the given node instead of a new child, so the node that
// names a template becomes that template's root.
void BuildNestedTemplate(Node& node, const std::string& nestedPath, BuildContext& ctx,
                         const std::string& path) {
    // Ends templates that include themselves, directly or in a circle. Depth 16 still passes and
    // builds at depth 17; the next level is refused.
    if (ctx.depth > 16) {
        ctx.Error("templates nest too deep at " + nestedPath);
        return;
    }
    TemplateRef nested = TemplateLibrary::Load(nestedPath);
    if (!nested) {
        ctx.Error("no template " + nestedPath);
        return;
    }
    // A copy, since the context's string is overwritten on the next line. While the nested tree is
    // built, errors and ViewFields name the nested template; afterwards they name the outer one
    // again.
    const std::string outer = ctx.templatePath;
    ctx.templatePath = nested->path;
    ++ctx.depth;
    BuildNode(node, nested->root, ctx, path);
    --ctx.depth;
    ctx.templatePath = outer;
}

// Applies one JSON node to an existing Node. The order matters: the nested template comes first,
// so what this node says itself is applied on top. If the nested root has the value "speed": 1 and
// this node has "speed": 2, the result is 2. Children given here are added after the nested ones.
void BuildNode(Node& node, const json& desc, BuildContext& ctx, const std::string& path) {
    ctx.nodePath = path;
    if (!desc.is_object()) {
        ctx.Error("a node is not an object");
        return;
    }
    if (const auto it = desc.find("template"); it != desc.end()) {
        if (it->is_string()) {
            BuildNestedTemplate(node, it->get<std::string>(), ctx, path);
            ctx.nodePath = path;
        } else {
            ctx.Error("\"template\" is not a string");
        }
    }
    if (const auto it = desc.find("rect"); it != desc.end()) {
        const std::string error = JsonValues::ApplyRect(node.Rect(), *it);
        if (!error.empty())
            ctx.Error(error);
    }
    if (const auto it = desc.find("components"); it != desc.end()) {
        if (!it->is_array()) {
            ctx.Error("\"components\" is not an array");
        } else {
            for (const auto& c : *it) {
                const std::string type = JsonValues::Str(c, "type");
                const auto* entry = ComponentRegistry::Find(type);
                if (!entry) {
                    ctx.Error("unknown component type '" + type + "'");
                    continue;
                }
                // Readers call get<T>() directly in places, which throws on a value of the wrong
                // type. Catching it here costs only the rest of that component's settings; the
                // next components are still read.
                try {
                    entry->read(node, c, ctx);
                } catch (const json::exception& e) {
                    ctx.Error(type + ": " + e.what());
                }
            }
        }
    }
    const auto fieldsIt = desc.find("fields");
    const auto valuesIt = desc.find("values");
    if (fieldsIt != desc.end() || valuesIt != desc.end()) {
        // A nested template may already have put a ViewFields on this node. Reusing it merges both
        // sets: equal names are replaced, the others stay.
        ViewFields* vf = node.GetComponent<ViewFields>();
        if (!vf)
            vf = node.AddComponent<ViewFields>();
        vf->templatePath = ctx.templatePath;
        if (fieldsIt != desc.end() && fieldsIt->is_object()) {
            // Splits at the last colon: "A0:Button" gives path "A0" and type "Button", "Title"
            // gives an empty type, and ":Button" gives path ".", the node itself.
            auto parse = [](const std::string& s) {
                const auto colon = s.rfind(':');
                ViewFields::Field f;
                f.path = colon == std::string::npos ? s : s.substr(0, colon);
                f.type = colon == std::string::npos ? std::string{} : s.substr(colon + 1);
                if (f.path.empty())
                    f.path = ".";
                return f;
            };
            for (const auto& [name, value] : fieldsIt->items()) {
                if (value.is_string()) {
                    vf->fields[name] = parse(value.get<std::string>());
                } else if (value.is_array()) {
                    auto& list = vf->lists[name];
                    // A list given here replaces one of the same name from a nested template
                    // instead of extending it.
                    list.clear();
                    for (const auto& item : value) {
                        if (item.is_string()) {
                            list.push_back(parse(item.get<std::string>()));
                        } else {
                            ctx.Error("field " + name + " has an entry that is not a string");
                        }
                    }
                } else {
                    ctx.Error("field " + name + " is not a \"path:Type\" string or a list of them");
                }
            }
        }
        if (valuesIt != desc.end() && valuesIt->is_object()) {
            for (const auto& [name, value] : valuesIt->items())
                vf->values[name] = value;
        }
    }
    if (const auto it = desc.find("children"); it != desc.end()) {
        if (!it->is_array()) {
            ctx.Error("\"children\" is not an array");
        } else {
            for (const auto& c : *it) {
                const std::string name = JsonValues::Str(c, "name", "Node");
                Node* child = node.CreateChild(name);
                BuildNode(*child, c, ctx, path + "/" + name);
                ctx.nodePath = path;
            }
        }
    }
    // Applied last, so it also overrides an "active" set by a nested template on the same node.
    if (const auto it = desc.find("active"); it != desc.end() && it->is_boolean()) {
        node.SetActive(it->get<bool>());
    }
}

}  // namespace

Node* TemplateBuilder::Build(Node& parent, const Template& tpl, std::vector<std::string>* errors) {
    BuildContext ctx(errors);
    ctx.templatePath = tpl.path;
    // Without a "name" the last path segment is used: "Prefabs/UI/Chat/ChatWindow" gives
    // "ChatWindow".
    std::string name = JsonValues::Str(tpl.root, "name");
    if (name.empty()) {
        const auto slash = tpl.path.rfind('/');
        name = slash == std::string::npos ? tpl.path : tpl.path.substr(slash + 1);
    }
    Node* root = parent.CreateChild(name);
    // Inactive before anything is added, so the half-built tree does not go live.
    root->SetActive(false);
    Node::BeginDeferredAwake();
    BuildNode(*root, tpl.root, ctx, name);
    // The template's own "active" was applied to the root; keep it and wake the instance.
    const bool active = !tpl.root.contains("active") || tpl.root["active"] != false;
    // An "active": true in the template has switched the root on during BuildNode. It goes off
    // again so that references are wired and Awake is released on an inactive tree. Only a literal
    // false in the template's root keeps the instance inactive at the end.
    root->SetActive(false);
    ctx.Finish();
    Node::EndDeferredAwake();
    root->SetActive(active);
    return root;
}

}  // namespace fog
