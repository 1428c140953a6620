// Renders a contact sheet of every clip of an animation library to a PNG: one row per clip, a few
// poses across it at even times from start to end, and under each row a time line with its events
// (Speed yellow, Fatality red, Cought green, others white) labelled with their values.
//
//   anim_contact_sheet [--out FILE] [--library PATH] [--only PREFIX] [--poses N] [--scale PX] [--columns N]
//
// Works headless (offscreen software rendering). Weapons are shown as plain bars of the size the
// category's pictures roughly have, so the grip and swing read without the item art.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

#include "testing/PixelFont.h"

namespace {

using namespace engine;


void DrawText(DrawList& list, Vector2 topLeft, const std::string& text, float pixel, Color color) {
    rrtest::DrawPixelText(list, topLeft, text, pixel, color);
}

std::shared_ptr<const Sprite> Bar(float length, float thickness, float gripFraction) {
    auto s = std::make_shared<Sprite>();
    s->size = {length, thickness};
    s->pivot = {gripFraction, 0.5f};
    return s;
}

// Which slots show a placeholder weapon for a clip, by the category its name starts with.
void EquipFor(const std::string& clip, Skeleton& skeleton) {
    // The same skeleton is used for all the clips, so the slots are emptied first; otherwise the
    // spear of one clip would still be there in the next.
    for (const char* slot : {"weaponMain", "weaponOff", "weapon2h", "gift"}) skeleton.SetAttachmentSprite(slot, nullptr);
    auto starts = [&](const char* prefix) { return clip.rfind(prefix, 0) == 0; };
    // The struck figure has lost its weapons.
    if (clip.find("GotHit") != std::string::npos) return;
    // The prefixes are tried in order, and a clip that matches none of them stays empty-handed.
    if (starts("Dagger")) {
        skeleton.SetAttachmentSprite("weaponMain", Bar(0.42f, 0.06f, 0.2f));
        skeleton.SetAttachmentSprite("weaponOff", Bar(0.42f, 0.06f, 0.2f));
    } else if (starts("Axe")) {
        skeleton.SetAttachmentSprite("weaponMain", Bar(0.8f, 0.16f, 0.12f));
    } else if (starts("Spear")) {
        skeleton.SetAttachmentSprite("weapon2h", Bar(1.9f, 0.05f, 0.3f));
    } else if (starts("Sword1h")) {
        skeleton.SetAttachmentSprite("weaponMain", Bar(0.95f, 0.06f, 0.14f));
    } else if (starts("Sword2h")) {
        skeleton.SetAttachmentSprite("weapon2h", Bar(1.35f, 0.08f, 0.16f));
    } else if (starts("Run")) {
        skeleton.SetAttachmentSprite("weaponMain", Bar(0.95f, 0.06f, 0.14f));
    } else if (starts("CatchingBox")) {
        skeleton.SetAttachmentSprite("gift", Bar(0.4f, 0.4f, 0.5f));
    }
}

Color EventColor(const std::string& name) {
    if (name == "Speed") return Color::FromBytes(255, 215, 60);
    if (name == "Fatality") return Color::FromBytes(235, 60, 60);
    if (name == "Cought") return Color::FromBytes(80, 220, 110);
    return Color::White();
}

// Speed gives S and its float with two significant digits, such as S0.33; Fatality gives F and its
// integer. Other events are cut to their first letter, as there is little room between marks, and
// an empty name becomes a question mark.
std::string EventLabel(const EventKey& e) {
    char buffer[32];
    if (e.name == "Speed") std::snprintf(buffer, sizeof buffer, "S%.2g", static_cast<double>(e.floatValue));
    else if (e.name == "Fatality") std::snprintf(buffer, sizeof buffer, "F%d", e.intValue);
    else std::snprintf(buffer, sizeof buffer, "%c", e.name.empty() ? '?' : e.name[0]);
    return buffer;
}

} // namespace

int main(int argc, char** argv) {
    std::string out = "build/contact_sheet.png";
    std::string libraryPath = "Animations/Fighter";
    std::string only;
    int poses = 6;
    int columns = 2;
    float scale = 56.0f; // pixels per world unit
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps past the option's value, or gives an empty string at the end of the line. For the
        // numeric options atoi and atof read that as 0, which the clamp lifts to the minimum.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--out") out = next();
        else if (arg == "--library") libraryPath = next();
        else if (arg == "--only") only = next();
        else if (arg == "--poses") poses = std::clamp(std::atoi(next().c_str()), 2, 12);
        else if (arg == "--scale") scale = std::clamp(static_cast<float>(std::atof(next().c_str())), 10.0f, 200.0f);
        else if (arg == "--columns") columns = std::clamp(std::atoi(next().c_str()), 1, 8);
        else {
            std::fprintf(stderr, "usage: %s [--out FILE] [--library PATH] [--only PREFIX] [--poses N] [--scale PX] [--columns N]\n", argv[0]);
            return 2;
        }
    }

    Resources::ConfigureSearchRoots("");
    auto library = AnimationLibrary::Load(libraryPath);
    if (!library) {
        std::fprintf(stderr, "cannot load %s\n", libraryPath.c_str());
        return 1;
    }
    // Plain pointers into the library, which has to outlive them and the drawing below.
    std::vector<const AnimationClip*> clips;
    for (const auto& clip : library->Clips())
        if (clip->name.rfind(only, 0) == 0) clips.push_back(clip.get());
    if (clips.empty()) {
        std::fprintf(stderr, "no clip starts with \"%s\"\n", only.c_str());
        return 1;
    }

    // Sizes in pixels: at the default scale of 56 a cell is 140 wide and 145.6 high, or 2.5 by 2.6
    // world units. Six poses with the label column make a block 1000 wide, and two columns a sheet
    // of 2000.
    const float cellW = scale * 2.5f, cellH = scale * 2.6f, labelW = 150.0f, lineH = 22.0f;
    const float rowH = cellH + lineH;
    const float blockW = labelW + cellW * static_cast<float>(poses) + 10.0f;
    // More columns than clips would just add empty blocks. The list is known not to be empty here,
    // so columns stays at 1 or more and the division below is valid.
    columns = std::min<int>(columns, static_cast<int>(clips.size()));
    // Rounds up: 5 clips in 2 columns need (5 + 1) / 2 = 3 rows, filled as 3 and 2.
    const std::size_t rows = (clips.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
    const int width = static_cast<int>(blockW * static_cast<float>(columns));
    const int height = static_cast<int>(rowH * static_cast<float>(rows) + 10.0f);
    // Kept equal to the size given to RenderToPng, as the pass below places everything in pixels
    // of that size.
    Screen::SetSize(width, height);

    RenderSystem render;
    Skeleton skeleton(library->skeleton);
    // The pass is stored here and runs during RenderToPng. It holds references to the locals of
    // main, so they must still exist at that point.
    render.AddScreenPass([&](DrawList& list) {
        list.AddScreenRect({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, Color::FromBytes(24, 30, 52));
        for (std::size_t index = 0; index < clips.size(); ++index) {
            const AnimationClip& clip = *clips[index];
            // Clips run down the first column, then the next.
            const std::size_t row = index % rows;
            const float left = blockW * static_cast<float>(index / rows);
            // Screen y grows upwards, so the first row starts near the full height and later rows
            // are subtracted from it.
            const float top = static_cast<float>(height) - 5.0f - rowH * static_cast<float>(row);
            const float cellBottom = top - cellH;
            DrawText(list, {left + 8.0f, top - 10.0f}, clip.name, 2.0f, Color::White());
            char info[32];
            std::snprintf(info, sizeof info, "%.2f", static_cast<double>(clip.duration));
            DrawText(list, {left + 8.0f, top - 26.0f}, info, 2.0f, Color::Gray());

            // A fresh state per clip starts its time at 0, so nothing of the previous clip is
            // mixed in.
            AnimationState state(library);
            state.SetAnimation(0, clip.name, false);
            EquipFor(clip.name, skeleton);
            for (int p = 0; p < poses; ++p) {
                const float x0 = left + labelW + cellW * static_cast<float>(p);
                list.AddScreenRect({x0 + 2, cellBottom}, {x0 + cellW - 2, top},
                                   p % 2 ? Color::FromBytes(34, 42, 70) : Color::FromBytes(30, 37, 62));
                const float groundY = cellBottom + 0.18f * scale;
                list.AddScreenRect({x0 + 2, groundY - 2}, {x0 + cellW - 2, groundY}, Color::FromBytes(70, 80, 110));
                // Spreads the poses over the clip with both ends included: six poses fall at 0,
                // 0.2, 0.4, 0.6, 0.8 and 1 times the duration.
                const float t = clip.duration * static_cast<float>(p) / static_cast<float>(poses - 1);
                // Update takes a step and not a time, so the time already played is subtracted
                // from the wanted one. Poses have to be drawn in rising order for the step not to
                // go negative.
                state.Update(t - (state.GetCurrent(0) ? state.GetCurrent(0)->TrackTime() : 0.0f));
                // The order matters: back to the setup pose, so that bones the clip does not move
                // keep nothing from the pose before, then the clip, then the world positions that
                // the gift test and the drawing read.
                skeleton.SetToSetupPose();
                state.Apply(skeleton);
                skeleton.UpdateWorldTransform();
                // Anything above the cell (the gift before it falls in) would spill into the row above.
                if (const Bone* gift = skeleton.FindBone("gift"))
                    skeleton.SetSlotHidden("gift", gift->WorldPosition().y + 0.2f > cellH / scale - 0.2f);
                SkeletonDrawSettings settings;
                // Puts the skeleton's origin on the ground line, left of the cell's middle, and
                // turns world units into pixels.
                settings.toTarget = Matrix4::TRS({x0 + cellW * 0.36f, groundY, 0}, {0, 0, 0}, {scale, scale, 1});
                std::vector<DrawBatch> batches;
                BuildSkeletonBatches(skeleton, settings, batches);
                for (DrawBatch& b : batches) list.AddScreen(std::move(b));
                char stamp[16];
                std::snprintf(stamp, sizeof stamp, "%.2f", static_cast<double>(t));
                DrawText(list, {x0 + 6, top - 6}, stamp, 1.5f, Color::FromBytes(150, 160, 190));
            }
            // Time line with the events.
            const float lineY = cellBottom - lineH * 0.45f;
            // The line runs from the middle of the first cell to the middle of the last, so an
            // event at the time of a pose is marked under the middle of that pose's cell.
            const float lineX0 = left + labelW + cellW * 0.5f;
            const float lineX1 = left + labelW + cellW * (static_cast<float>(poses) - 0.5f);
            list.AddScreenRect({lineX0, lineY - 1}, {lineX1, lineY + 1}, Color::FromBytes(90, 100, 130));
            for (const EventKey& e : clip.events) {
                // A clip without length would divide by zero, so its events are all put at the
                // start of the line.
                const float x = clip.duration > 0 ? lineX0 + (lineX1 - lineX0) * e.time / clip.duration : lineX0;
                const Color c = EventColor(e.name);
                list.AddScreenRect({x - 2, lineY - 6}, {x + 2, lineY + 6}, c);
                DrawText(list, {x + 4, lineY + 8}, EventLabel(e), 1.5f, c);
            }
        }
    });
    if (!render.RenderToPng(out, width, height)) return 1;
    std::printf("%s: %zu clips, %d poses each, %dx%d\n", out.c_str(), clips.size(), poses, width, height);
    // The same clips are also listed as text, with the full event names and values that the short
    // labels on the sheet leave out.
    for (const AnimationClip* clip : clips) {
        std::printf("  %-22s %.2fs", clip->name.c_str(), static_cast<double>(clip->duration));
        for (const EventKey& e : clip->events)
            std::printf("  %s@%.2f(int %d, float %g)", e.name.c_str(), static_cast<double>(e.time), e.intValue,
                        static_cast<double>(e.floatValue));
        std::printf("\n");
    }
    return 0;
}
