#pragma once
// Building request addresses.
#include <string>
#include <string_view>

namespace engine {

class Url {
public:
    // Percent-encodes a value for a URL query component: ASCII letters, digits and "-._~" pass
    // unchanged, every other byte becomes "%XX" (upper-case hex). So decimal numbers, plain
    // names and identifiers of letters and digits read the same before and after.
    static std::string EncodeComponent(std::string_view value);
    // The reverse, for servers and tests: "%XX" becomes its byte and "+" a space. Returns false
    // (leaving out untouched in part) on a malformed escape.
    static bool DecodeComponent(std::string_view value, std::string& out);
};

} // namespace engine
