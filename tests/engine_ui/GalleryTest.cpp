/*
 * Builds the gallery scene, lets three frames pass, renders it to a 1280 x 720 PNG two folders
 * above the test binary folder and expects more than 100 graphics in the UI's statistics.
 */
#include <filesystem>

#include "UiTestSupport.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/gallery/UiGallery.h"

namespace engine::testing {
namespace {

class GalleryTest : public UiFixture {};

TEST_F(GalleryTest, RendersToPng) {
    engine->LoadScene([](Scene& scene) { BuildUiGallery(scene); });
    Step(3);
    const std::filesystem::path file = std::filesystem::path(RR_TEST_BINARY_DIR) / ".." / ".." / "ui-gallery.png";
    ASSERT_TRUE(engine->Render().RenderToPng(file, 1280, 720));
    EXPECT_GT(Ui().LastStats().graphics, 100);
}

} // namespace
} // namespace engine::testing
