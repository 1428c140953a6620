#pragma once
// Which plural form of a count text a language uses for a number. The forms are the table keys
// of a count text with a suffix: key + ".one", ".few", ".many"; the plain key is the "other"
// form, and the only one of a language without plural forms.
//   English, German, Dutch, Spanish, Italian: one for 1, other for the rest.
//   French: one for 0 and 1, other for the rest.
//   Russian: one for 1, 21, 31, ... (not 11); few for 2-4, 22-24, ... (not 12-14); many for the rest.
//   Chinese, Japanese, Korean (and unknown languages but English's rules): other.
#include <string_view>

namespace Korvan {

enum class PluralForm { One, Few, Many, Other };

PluralForm PluralFormFor(std::string_view language, long long n);
// The key suffix of a form: ".one", ".few", ".many", or "" for other.
const char* PluralSuffix(PluralForm form);

} // namespace Korvan
