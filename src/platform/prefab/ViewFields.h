#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace fog {

// The "fields" and "values" a template gives one of its nodes: the widgets a view binds by
// field name (a path from this node and a component type) and its editor-set values.
class ViewFields : public Component {
public:
    struct Field {
        std::string path;  // from this node; "." is the node itself
        std::string type;  // a component type name, or empty for the node alone
    };

    std::string templatePath;
    std::map<std::string, Field> fields;
    // Fields that are lists ("m_answerBtnList": ["A0:Button", "A1:Button"]), in order.
    std::map<std::string, std::vector<Field>> lists;
    nlohmann::json values = nlohmann::json::object();
};

}  // namespace fog
