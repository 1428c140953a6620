#pragma once
// UTF-8 helpers for text widgets. Malformed bytes decode as U+FFFD, one per bad byte, so a
// broken string still shows where it broke instead of being dropped.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::Utf8 {

// Decodes the code point at text[index] and moves index past it.
char32_t Next(std::string_view text, std::size_t& index);
std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t code);
std::string Encode(std::u32string_view codes);
std::size_t Length(std::string_view text);
// Removes the last code point (for backspace).
void PopBack(std::string& text);
// The first `count` code points.
std::string Prefix(std::string_view text, std::size_t count);

} // namespace engine::Utf8
