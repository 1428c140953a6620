/*
 * Cuts a text into pieces, then fades a box in, types the pieces and fades it out again. Open
 * prepares everything while the box is inactive, Update moves the fade and the typing, and
 * LateUpdate fits the background and ends timed boxes. Clearing isOpen is what closes a box:
 * Update then fades it out and deactivates it. Every time value comes from Now and FrameTime,
 * which follow the same style flag.
 */
#include "game/story/TypedTextBox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace Korvan {
namespace {

// The search goes on behind each match in the source, so inserted text is not searched again.
// `from` must not be empty, or the same place would be found forever.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

bool TappedThisFrame() { return engine::Input::TouchCount() > 0 || engine::Input::PointerDown(); }

} // namespace

double TypedTextBox::Now() const {
    return style.unscaledTime ? engine::Time::UnscaledTimeExact() : engine::Time::CurrentTimeExact();
}

float TypedTextBox::FrameTime() const {
    return style.unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
}

int TypedTextBox::GetWordLength(std::string_view word) {
    // Characters, not bytes: a Cyrillic or Japanese word wraps like a Latin one of the same length.
    int length = static_cast<int>(engine::Utf8::Length(word));
    if (word.find(HighlightClose) != std::string_view::npos) length -= 24;
    return length;
}

// Splits at single spaces and gives each word a trailing space piece, the last one too. Two spaces
// in a row make an empty word, which adds just its space, so even an empty text yields one piece.
void TypedTextBox::PrepareString(const std::string& str) {
    const std::string text = style.lineBreakMarker ? ReplaceAll(str, "[lb]", "\n") : str;
    targetString.clear();
    int n = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(' ', start);
        const std::string_view word(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        const int length = GetWordLength(word);
        // n counts word characters without the spaces between them. At a width of 30 with n at 25,
        // a word of 5 still fits and one of 6 wraps. A word longer than the width gets a break
        // before it but is not split.
        if (length + n > style.lineWidth) {
            targetString.emplace_back("\n");
            n = 0;
        }
        const std::u32string codes = engine::Utf8::Decode(word);
        if (word.find('#') != std::string_view::npos && !codes.empty()) {
            // The leading "#" goes; every other character types in the highlight colour.
            for (std::size_t i = 1; i < codes.size(); ++i) {
                std::string piece = HighlightOpen;
                engine::Utf8::Append(piece, codes[i]);
                piece += HighlightClose;
                targetString.push_back(std::move(piece));
            }
            targetString.emplace_back(" ");
            // The dropped "#" takes no room on the line.
            n += length - 1;
        } else {
            for (char32_t c : codes) {
                std::string piece;
                engine::Utf8::Append(piece, c);
                targetString.push_back(std::move(piece));
                if (c == U'\n') n = 0;
            }
            targetString.emplace_back(" ");
            n += length;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

void TypedTextBox::SetContainerSize() {
    if (!container || !textBox) return;
    engine::RectTransform* textRect = textBox->Rect();
    engine::RectTransform* rect = container->Rect();
    if (!textRect || !rect) return;
    const engine::Vector2 size = textRect->sizeDelta;
    const auto fit = [](float v) {
        // Converting a NaN or an infinity to int is undefined, so such sizes fall back to the
        // minimum.
        if (!std::isfinite(v)) return MinContainerSize;
        // The fraction is cut off before doubling: 40.7 gives 2 * 40 + 180 = 260, while 30 gives
        // 240 and is raised to 250.
        return std::max(MinContainerSize, 2.0f * static_cast<float>(static_cast<int>(v)) + 180.0f);
    };
    const engine::Vector2 target{fit(size.x), fit(size.y)};
    const engine::Vector2 d = target - rect->sizeDelta;
    // Compares squared lengths and leaves the size alone when it has not really changed.
    if (d.x * d.x + d.y * d.y >= 1e-10f) rect->sizeDelta = target;
}

void TypedTextBox::Open(const std::string& str, bool isTimed, float openDuration) {
    if (isOpen) return;
    duration = openDuration;
    timed = isTimed;
    // The duration runs from here, so the fade-in of about 0.2 seconds is part of it.
    openTime = static_cast<float>(Now());
    engine::SceneObject* box = canvas ? &canvas->Object() : nullptr;
    if (box) box->SetActive(false);
    if (textBox) textBox->text.clear();
    PrepareString(str);
    SetContainerSize();
    charCount = 0;
    // Restores the normal pace; a tap in an earlier text may have left HurriedDelay here.
    delay = style.typingDelay;
    // Overrides the fit just made, so the background starts at its smallest and LateUpdate lets it
    // grow.
    if (container && container->Rect()) container->Rect()->sizeDelta = {MinContainerSize, MinContainerSize};
    if (canvas) canvas->alpha = 0.0f;
    if (box) box->SetActive(true);
    isOpen = true;
}

void TypedTextBox::Update() {
    if (!canvas) return;
    const float dt = FrameTime();
    if (isOpen) {
        // An alpha that passed 1 is set to exactly 1 a frame later; typing waits for exactly 1.
        if (canvas->alpha < 1.0f) {
            canvas->alpha += 5.0f * dt;
        } else if (canvas->alpha > 1.0f) {
            canvas->alpha = 1.0f;
        } else {
            if (style.tapHurries && TappedThisFrame()) delay = HurriedDelay;
            const double now = Now();
            if (now > nextLetterTime && charCount < static_cast<int>(targetString.size())) {
                // At most one piece is typed per frame and lost time is not made up: at 60 frames
                // a second, the hurried 0.01 still gives 60 pieces a second. A tap does not
                // shorten the wait already set here, just the later ones.
                nextLetterTime = now + delay;
                if (textBox) textBox->text += targetString[static_cast<std::size_t>(charCount)];
                ++charCount;
            }
        }
        return;
    }
    engine::SceneObject& box = canvas->Object();
    if (!box.ActiveSelf()) return;
    // Mirrors the fade-in: alpha may pass below 0, is set to exactly 0 a frame later, and the box
    // is deactivated on the frame after that.
    if (canvas->alpha > 0.0f) {
        canvas->alpha -= 5.0f * dt;
    } else if (canvas->alpha < 0.0f) {
        canvas->alpha = 0.0f;
    } else {
        box.SetActive(false);
    }
}

void TypedTextBox::LateUpdate() {
    if (!isOpen) return;
    SetContainerSize();
    // Closes even if typing has not finished. Opened at 10 with a duration of 3, the box starts to
    // fade after 13.
    if (timed && Now() > static_cast<double>(openTime) + static_cast<double>(duration)) isOpen = false;
}

} // namespace Korvan
