// What the GPU texture cache reads from files without needing a GPU: slicing
// borders next to pictures and where fonts are looked for; and PNG output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stb_image.h>

#include "engine/backend/gl_ui_resources.h"
#include "engine/backend/png_file.h"

namespace sl::test {
namespace {

// Gives each test a scratch folder of its own; the test's name in the path keeps tests of one run
// from seeing each other's files.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sl_backend_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // the path is returned. An existing file of that name is replaced, which lets the cases below
    // reuse one name.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        auto p = dir / name;
        std::ofstream(p) << text;
        return p;
    }
    std::filesystem::path dir;
};

TEST_F(FilesTest, SlicingBordersAreReadOrRefusedWithTheReason) {
    struct Case {
        const char* text;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {R"({"border": [4, 5, 6, 7]})", true, ""},
        {R"({"border": [4, 5, 6]})", false, "/border: expected [left, bottom, right, top]"},
        {R"({"border": [4, -1, 6, 7]})", false, "/border/1: expected a number"},
        {R"({"border": [4, "5", 6, 7]})", false, "/border/1: expected a number"},
        {R"([1, 2])", false, "not a JSON object"},
        {R"({"border": )", false, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 9 appears in none of the inputs, so a refused file that still wrote part of its border
        // would show.
        float border[4] = {9, 9, 9, 9};
        std::string error;
        bool ok = GlUiResources::readBorder(write("b.json", c.text), border, error);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(border[0], 4);
            EXPECT_EQ(border[3], 7);
        } else {
            EXPECT_EQ(border[0], 9) << "left as it was";
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // A missing file also returns false, but with an empty error; that is how a caller tells it
    // from a file that is present and malformed.
    float border[4] = {};
    std::string error;
    EXPECT_FALSE(GlUiResources::readBorder(dir / "absent.json", border, error));
    EXPECT_TRUE(error.empty()) << "no file simply means no borders";
}

TEST_F(FilesTest, FontsAreLookedForInTheAssetsThenTheSystemAndNamesStayPlain) {
    auto c = GlUiResources::fontCandidates("/game/assets", "DejaVuSans-Bold");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], std::filesystem::path("/game/assets/fonts/DejaVuSans-Bold.ttf"));
    // Just the file name is compared, as the system's font folder differs between machines.
    EXPECT_EQ(c[1].filename(), "DejaVuSans-Bold.ttf");
    // Names that are empty, climb to a parent or contain either kind of slash yield no candidates
    // at all, so no path is ever built from them.
    for (const char* bad : {"", "..", "../secret", "fonts/x", "a\\b"})
        EXPECT_TRUE(GlUiResources::fontCandidates("/game/assets", bad).empty()) << bad;
}

TEST_F(FilesTest, PngFilesRoundTripAndAnEmptyFrameIsRefused) {
    // Four different RGBA pixels, red and green above blue and dark grey, so flipped rows or
    // swapped channels would break the comparison.
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    std::string error;
    auto file = (dir / "shot.png").string();
    ASSERT_TRUE(writePng(file, px, 2, 2, error)) << error;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file stores, which makes the result 2 * 2 * 4 = 16
    // bytes. The buffer belongs to stb_image and is released through it.
    stbi_uc* back = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(back);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 16), px) << "top row first, as given";
    stbi_image_free(back);

    EXPECT_FALSE(writePng(file, {}, 0, 0, error));
    EXPECT_EQ(error, "no frame drawn yet");
    // `error` still holds the message of the call before, so the check below also shows that a new
    // failure replaces it. Missing parent folders are not created.
    EXPECT_FALSE(writePng((dir / "no/such/folder/x.png").string(), px, 2, 2, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace sl::test
