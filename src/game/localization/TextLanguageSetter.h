#pragma once
// Fills a fixed label of the interface from a text key once, when the scene starts:
// prefix + text + suffix, the text upper-cased when isUpper, "</br>" as a line break.
#include <string>

#include "engine/core/Component.h"

namespace Korvan {

class TextLanguageSetter : public engine::Component {
public:
    std::string key;
    std::string prefix;
    std::string suffix;
    bool isUpper = false;

    // What the label shows (also used by callers that fill a label from this setter's key).
    std::string Compose() const;
    // Writes Compose() into the object's label, if it has one.
    void Apply();

protected:
    void Start() override;
};

} // namespace Korvan
