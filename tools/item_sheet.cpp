// Renders every weapon and hat of the catalogue on the fighter to one PNG: one figure per item,
// dressed the way the game dresses its fighter, in its category's idle pose, with the item's id
// under it. Marks show the trail ends (green the start, blue the end) and the belt is worn.
//
//   item_sheet [--out FILE] [--scale PX] [--columns N] [--time SECONDS] [--no-marks] [--belt LEVEL] [--only PREFIX]
//
// Works headless (offscreen software rendering).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/VectorPicture.h"
#include "engine/resources/Resources.h"
#include "game/items/Belts.h"
#include "game/items/ItemCatalogue.h"
#include "game/items/ItemManager.h"

#include "testing/PixelFont.h"

namespace {

using namespace engine;


// Centres the text by moving its left edge back by half its width: 60 pixels of text around x 100
// start at 70. The measuring and the drawing must use the same pixel size.
void DrawLabel(DrawList& list, Vector2 centreTop, const std::string& text, float pixel, Color color) {
    const Vector2 topLeft{centreTop.x - rrtest::PixelTextWidth(text, pixel) * 0.5f, centreTop.y};
    rrtest::DrawPixelText(list, topLeft, text, pixel, color);
}

// The size is half the side of the black square. The coloured square is drawn over it at 0.6 of
// that, so a size of 3 gives 6 pixels of black around 3.6 of colour, visible on light and dark.
void Mark(DrawList& list, Vector2 at, float size, Color color) {
    list.AddScreenRect({at.x - size, at.y - size}, {at.x + size, at.y + size}, Color::Black());
    list.AddScreenRect({at.x - size * 0.6f, at.y - size * 0.6f}, {at.x + size * 0.6f, at.y + size * 0.6f}, color);
}

// One cell of the sheet. Either the weapon or the hat is set and the other stays null. Both point
// into the catalogue, which must outlive the list.
struct Figure {
    std::string label;
    const Korvan::Weapon* weapon = nullptr;
    const Korvan::Hat* hat = nullptr;
    std::string pose;
};

} // namespace

int main(int argc, char** argv) {
    std::string out = "build/item_sheet.png";
    float scale = 110.0f; // pixels per world unit
    int columns = 10;
    float poseTime = 0.35f;
    bool marks = true;
    // Level 0 draws no belt.
    int beltLevel = 9;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option at the end of the line gets an empty string, which converts to 0: --scale is
        // then clamped to 20 and --columns to 1.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--out") out = next();
        else if (arg == "--scale") scale = std::clamp(static_cast<float>(std::atof(next().c_str())), 20.0f, 400.0f);
        else if (arg == "--columns") columns = std::clamp(std::atoi(next().c_str()), 1, 20);
        else if (arg == "--time") poseTime = std::max(0.0f, static_cast<float>(std::atof(next().c_str())));
        else if (arg == "--no-marks") marks = false;
        else if (arg == "--belt") beltLevel = std::atoi(next().c_str());
        else if (arg == "--only") only = next();
        else {
            std::fprintf(stderr,
                         "usage: %s [--out FILE] [--scale PX] [--columns N] [--time SECONDS] [--no-marks] [--belt LEVEL] "
                         "[--only PREFIX]\n",
                         argv[0]);
            return 2;
        }
    }

    // Comes before the loads below, which name their resources without a root folder.
    Resources::ConfigureSearchRoots("");
    Korvan::ItemCatalogue catalogue;
    Korvan::ItemCatalogue::Services services;
    // The catalogue gets its pictures through this callback, so it has to be set before the
    // services are moved into the load.
    services.loadPicture = [](const std::string& path) { return VectorPicture::Load(path); };
    std::string error;
    if (!catalogue.LoadResource(std::move(services), error)) {
        std::fprintf(stderr, "the item catalogue cannot be read: %s\n", error.c_str());
        return 1;
    }
    auto library = AnimationLibrary::Load("Animations/Fighter");
    if (!library) {
        std::fprintf(stderr, "cannot load Animations/Fighter\n");
        return 1;
    }

    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test, and an empty prefix keeps each item. Weapons come first, then hats. A weapon's pose
    // name is its category's id followed by "Idle".
    std::vector<Figure> figures;
    for (const Korvan::Weapon* weapon : catalogue.weaponsById.InOrder())
        if (weapon->id.rfind(only, 0) == 0) figures.push_back({weapon->id, weapon, nullptr, weapon->category->id + "Idle"});
    for (const Korvan::Hat* hat : catalogue.hatsById.InOrder())
        if (hat->id.rfind(only, 0) == 0) figures.push_back({hat->id, nullptr, hat, "UnarmedIdle"});
    if (figures.empty()) {
        std::fprintf(stderr, "no item id starts with \"%s\"\n", only.c_str());
        return 1;
    }

    const float cellW = scale * 2.5f, cellH = scale * 2.75f;
    // Fewer figures than columns narrow the sheet, so 4 figures give 4 columns and no blank ones.
    columns = std::min(columns, static_cast<int>(figures.size()));
    // Rounds up so a part-filled last row still gets its space: 23 figures in 10 columns give (23
    // + 9) / 10 = 3 rows.
    const int rows = (static_cast<int>(figures.size()) + columns - 1) / columns;
    const int width = static_cast<int>(cellW * static_cast<float>(columns));
    const int height = static_cast<int>(cellH * static_cast<float>(rows));
    Screen::SetSize(width, height);

    const auto beltMain = VectorPicture::Load("Items/BeltWorn");
    const auto beltStripe = VectorPicture::Load("Items/BeltWornStripe");
    const int beltColor = Korvan::Belts::WornColorIndex(beltLevel);
    const Color beltTint = Korvan::Belts::DefaultColors()[static_cast<std::size_t>(beltColor)];
    // On a belt without a stripe, the stripe picture takes the belt's own tint and blends in.
    const Color stripeTint = Korvan::Belts::Striped(beltColor) ? Korvan::Belts::StripeColor() : beltTint;

    RenderSystem render;
    // One skeleton is shared by all figures and posed again for each cell.
    Skeleton skeleton(library->skeleton);
    const Color body = Color::FromBytes(240, 234, 224);
    // Tints the body and leaves the hat, weapon and gift slots in their own colours. This is done
    // once, so the tint has to survive the return to the setup pose made for each figure.
    for (Slot& slot : skeleton.Slots()) {
        const std::string& name = slot.data->name;
        const bool item = name == "hat" || name.rfind("weapon", 0) == 0 || name == "gift";
        if (!item) slot.runtimeColor = body;
    }
    skeleton.SetSlotHidden("gift", true);

    // The lambda refers to the locals around it and runs during the render call at the end, while
    // they are still alive.
    render.AddScreenPass([&](DrawList& list) {
        list.AddScreenRect({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, Color::FromBytes(22, 26, 44));
        for (std::size_t index = 0; index < figures.size(); ++index) {
            const Figure& figure = figures[index];
            const float x0 = cellW * static_cast<float>(index % static_cast<std::size_t>(columns));
            // Screen y grows upwards, so rows hang down from the full height. With 10 columns,
            // index 13 falls in column 3 of row 1, one cell height below the top.
            const float top = static_cast<float>(height) - cellH * static_cast<float>(index / static_cast<std::size_t>(columns));
            // Column plus row, odd or even, gives a chequered background. Index 13 is 3 + 1 = 4,
            // hence even.
            const bool odd = ((index % static_cast<std::size_t>(columns)) + index / static_cast<std::size_t>(columns)) % 2;
            list.AddScreenRect({x0 + 2, top - cellH + 2}, {x0 + cellW - 2, top - 2},
                               odd ? Color::FromBytes(40, 46, 74) : Color::FromBytes(34, 40, 66));
            const float groundY = top - cellH + 0.34f * scale;
            list.AddScreenRect({x0 + 6, groundY - 3}, {x0 + cellW - 6, groundY}, Color::FromBytes(76, 84, 116));

            // A new state for each figure, so no blend from the previous pose gets in.
            AnimationState state(library);
            // A category without an idle animation of its own falls back to "FistIdle".
            state.SetAnimation(0, state.HasAnimation(figure.pose) ? figure.pose : "FistIdle", true);
            state.Update(poseTime);
            // The order matters: back to setup first, or bones this pose does not key would keep
            // the last figure's values, then the pose, then the world transforms that the belt and
            // the marks read.
            skeleton.SetToSetupPose();
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
            Korvan::DressFigure(skeleton, figure.weapon, figure.hat);

            const Vector2 feet{x0 + cellW * 0.34f, groundY};
            SkeletonDrawSettings settings;
            // Maps skeleton units to sheet pixels: scale, then move to the feet. The belt and the
            // marks repeat this by hand as "* scale + feet", so keep them in step.
            settings.toTarget = Matrix4::TRS({feet.x, feet.y, 0}, {0, 0, 0}, {scale, scale, 1});
            std::vector<DrawBatch> batches;
            BuildSkeletonBatches(skeleton, settings, batches);
            for (DrawBatch& b : batches) list.AddScreen(std::move(b));

            // The belt over the waist, as the bone follower places it.
            if (const Bone* belt = skeleton.FindBone("belt"); belt && beltMain && beltLevel != 0) {
                // The stripe is second so that it lies over the belt. It may be missing, in which
                // case the belt is drawn alone.
                for (const auto& [picture, tint] : {std::pair{beltMain, beltTint}, std::pair{beltStripe, stripeTint}}) {
                    if (!picture) continue;
                    const auto w = skeleton.RootTransform() * belt->world;
                    // The pivot is stored as a fraction of the size. Corners are measured from it,
                    // so the pivot lands on the bone: a picture of 0.4 by 0.1 with a centred pivot
                    // reaches 0.2 and 0.05 to each side.
                    const Vector2 size = picture->size, pivot = Vector2::Scale(picture->pivot, size);
                    DrawBatch quad;
                    const Vector2 corners[4] = {{-pivot.x, -pivot.y}, {size.x - pivot.x, -pivot.y},
                                                {size.x - pivot.x, size.y - pivot.y}, {-pivot.x, size.y - pivot.y}};
                    // The lower corners take v = 1, because v runs downwards in the picture while
                    // y runs upwards on the sheet.
                    const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
                    for (int k = 0; k < 4; ++k) {
                        const Vector2 p = w.Apply(corners[k]) * scale + feet;
                        quad.vertices.push_back({{p.x, p.y, 0}, tint, uvs[k]});
                    }
                    quad.indices = {0, 1, 2, 0, 2, 3};
                    quad.texture = picture->texture;
                    list.AddScreen(std::move(quad));
                }
            }

            if (marks && figure.weapon) {
                // The held flags and the slot names are read with the same index, so their orders
                // must agree. A slot the category does not hold gets no marks.
                const auto held = Korvan::HeldSlots(*figure.weapon->category);
                for (std::size_t s = 0; s < held.size(); ++s) {
                    if (!held[s]) continue;
                    const Bone* bone = skeleton.FindBone(Korvan::ItemManager::WeaponSlotNames[s]);
                    if (!bone) continue;
                    const auto w = skeleton.RootTransform() * bone->world;
                    // The trail ends are stored relative to the weapon's bone, so its transform is
                    // applied first and the marks follow the pose.
                    Mark(list, w.Apply(figure.weapon->startPos) * scale + feet, 3.0f, Color::FromBytes(80, 230, 110));
                    Mark(list, w.Apply(figure.weapon->endPos) * scale + feet, 3.0f, Color::FromBytes(80, 160, 255));
                }
            }
            // The font pixel grows with the figures: 2 at a scale of 110, and never under 1.5,
            // which takes over below 82.5.
            DrawLabel(list, {x0 + cellW * 0.5f, top - cellH + 0.26f * scale}, figure.label, std::max(1.5f, scale / 55.0f),
                      Color::FromBytes(220, 226, 240));
        }
    });
    if (!render.RenderToPng(out, width, height)) return 1;
    std::printf("%s: %zu figures (%zu weapons, %zu hats), %dx%d\n", out.c_str(), figures.size(),
                catalogue.weaponsById.Count(), catalogue.hatsById.Count(), width, height);
    return 0;
}
