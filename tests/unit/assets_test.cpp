// The committed pictures, checked the way the program will meet them: decoded from the files
// that the resource script embeds.

// Static, so this copy of the decoder cannot clash with the one the program links.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string asset_path(const std::string& name) { return std::string(MORVALEN_ASSETS_DIR) + "/" + name; }
std::string test_name(const std::string& file) { return file.substr(0, file.find('.')); }

struct Picture {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> pixels;  // RGB, top row first

    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 3]; }
};

Picture load(const std::string& name) {
    Picture p;
    uint8_t* data = stbi_load(asset_path(name).c_str(), &p.width, &p.height, &p.channels, 3);
    if (data) {
        p.pixels.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}

// Mean absolute difference per channel value between two runs of pixels.
template <typename PixelA, typename PixelB>
double mean_difference(int count, PixelA a, PixelB b) {
    double sum = 0;
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) sum += std::abs(int(a(i)[c]) - int(b(i)[c]));
    return sum / (count * 3.0);
}

// Largest standard deviation over the three channels of one row.
double row_deviation(const Picture& p, int y) {
    double worst = 0;
    for (int c = 0; c < 3; ++c) {
        double sum = 0, squares = 0;
        for (int x = 0; x < p.width; ++x) {
            const double v = p.at(x, y)[c];
            sum += v;
            squares += v * v;
        }
        const double mean = sum / p.width;
        worst = std::max(worst, std::sqrt(std::max(0.0, squares / p.width - mean * mean)));
    }
    return worst;
}

struct PictureCase {
    const char* file;
    int width, height;
};

class Pictures : public testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, DecodeAtTheirSizeAsColourWithoutAlpha) {
    const PictureCase& c = GetParam();
    const Picture p = load(c.file);
    ASSERT_FALSE(p.pixels.empty()) << c.file << ": " << stbi_failure_reason();
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.channels, 3);
}

INSTANTIATE_TEST_SUITE_P(Assets, Pictures,
                         testing::Values(PictureCase{"panorama_2048.jpg", 2048, 2048},
                                         PictureCase{"panorama_1024.jpg", 1024, 1024},
                                         PictureCase{"notice_medium.jpg", 610, 80},
                                         PictureCase{"notice_low.jpg", 610, 80},
                                         PictureCase{"help_card.jpg", 650, 286}),
                         [](const testing::TestParamInfo<PictureCase>& info) { return test_name(info.param.file); });

class Panorama : public testing::TestWithParam<const char*> {};

// On the sphere the last column touches the first: a jump there shows as a seam in the sky.
TEST_P(Panorama, LongitudeZeroMeetsLongitude360) {
    const Picture p = load(GetParam());
    ASSERT_FALSE(p.pixels.empty());
    const int last = p.width - 1;
    const double seam = mean_difference(p.height, [&](int y) { return p.at(last, y); },
                                        [&](int y) { return p.at(0, y); });
    const double neighbours = mean_difference(p.height, [&](int y) { return p.at(0, y); },
                                              [&](int y) { return p.at(1, y); });
    EXPECT_LT(seam, 3 * neighbours + 1) << "neighbouring columns differ by " << neighbours;
}

// The top and bottom rows each shrink to a single point, the poles.
TEST_P(Panorama, PoleRowsAreNearlyUniform) {
    const Picture p = load(GetParam());
    ASSERT_FALSE(p.pixels.empty());
    EXPECT_LT(row_deviation(p, 0), 3.0) << "north pole";
    EXPECT_LT(row_deviation(p, p.height - 1), 3.0) << "south pole";
}

// The texture loader puts the bottom row at the lower pole, so the sky must be the top row.
TEST_P(Panorama, SkyIsAtTheTop) {
    const Picture p = load(GetParam());
    ASSERT_FALSE(p.pixels.empty());
    const uint8_t* zenith = p.at(p.width / 2, 0);
    const uint8_t* nadir = p.at(p.width / 2, p.height - 1);
    EXPECT_GT(int(zenith[2]), int(zenith[0])) << "the zenith is blue sky";
    EXPECT_GT(zenith[0] + zenith[1] + zenith[2], nadir[0] + nadir[1] + nadir[2]) << "sky brighter than ground";
}

INSTANTIATE_TEST_SUITE_P(Assets, Panorama, testing::Values("panorama_2048.jpg", "panorama_1024.jpg"),
                         [](const testing::TestParamInfo<const char*>& info) { return test_name(info.param); });

// Both graphics-card paths must show the same place.
TEST(Panorama, BothSizesShowTheSamePhotograph) {
    const Picture large = load("panorama_2048.jpg"), small = load("panorama_1024.jpg");
    ASSERT_EQ(large.width, 2 * small.width);
    ASSERT_EQ(large.height, 2 * small.height);
    double sum = 0;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int box = large.at(2 * x, 2 * y)[c] + large.at(2 * x + 1, 2 * y)[c] +
                                large.at(2 * x, 2 * y + 1)[c] + large.at(2 * x + 1, 2 * y + 1)[c];
                sum += std::abs(box / 4.0 - small.at(x, y)[c]);
            }
    EXPECT_LT(sum / (small.width * small.height * 3.0), 4.0);
}

// The viewer's sunken frame covers the card's right and bottom 4 pixels; the settings window shows
// only about 645 columns and 237 rows, and the key groups must stand whole above that cut. So
// these strips hold only the plain background, never part of a key or a word.
TEST(HelpCard, StripsThatTheWindowsHideAreBlank) {
    const Picture p = load("help_card.jpg");
    ASSERT_EQ(p.width, 650);
    ASSERT_EQ(p.height, 286);
    struct Strip {
        const char* name;
        int x, y, width, height;
    };
    const Strip strips[] = {{"right edge, beyond the settings window and under the viewer's frame", 640, 0, 10, 286},
                            {"bottom edge under the viewer's frame", 0, 282, 650, 4},
                            {"gap between the key groups and the settings window's cut", 0, 230, 640, 5}};
    for (const Strip& s : strips) {
        // The background only shades from top to bottom, so every row of a blank strip is flat.
        int worst = 0;
        for (int y = s.y; y < s.y + s.height; ++y)
            for (int x = s.x; x < s.x + s.width; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(int(p.at(x, y)[c]) - int(p.at(s.x, y)[c])));
        EXPECT_LE(worst, 8) << s.name;
    }
}

TEST(Notices, MediumAndLowSayDifferentThings) {
    const Picture medium = load("notice_medium.jpg"), low = load("notice_low.jpg");
    ASSERT_EQ(medium.pixels.size(), low.pixels.size());
    EXPECT_NE(medium.pixels, low.pixels);
}

// The icon directory (header and 16-byte entries), and the image each entry points at.
std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

TEST(Icon, HoldsThe48And32And16PixelImagesWithTransparentCorners) {
    const std::vector<uint8_t> ico = read_file(asset_path("morvalen.ico"));
    ASSERT_GE(ico.size(), 6u);
    ASSERT_EQ(le16(ico, 0), 0u);  // reserved
    ASSERT_EQ(le16(ico, 2), 1u);  // type: icon
    const size_t count = le16(ico, 4);
    ASSERT_GE(ico.size(), 6 + 16 * count);

    for (const int size : {48, 32, 16}) {
        SCOPED_TRACE(size);
        size_t entry = 0;
        for (size_t i = 0; i < count && !entry; ++i)
            if (ico[6 + 16 * i] == size && ico[7 + 16 * i] == size) entry = 6 + 16 * i;
        ASSERT_NE(entry, 0u) << "no entry of this size";
        const size_t bytes = le32(ico, entry + 8), offset = le32(ico, entry + 12);
        ASSERT_LE(offset + bytes, ico.size());

        // A 32-bit DIB: info header, then bottom-up BGRA rows, then the AND mask.
        ASSERT_GE(bytes, 40u + size * size * 4u);
        EXPECT_EQ(le32(ico, offset), 40u);
        EXPECT_EQ(le32(ico, offset + 4), uint32_t(size));
        EXPECT_EQ(le32(ico, offset + 8), uint32_t(2 * size));  // colour rows plus mask rows
        ASSERT_EQ(le16(ico, offset + 14), 32u);
        const auto alpha = [&](int x, int y_from_bottom) -> int {
            return ico[offset + 40 + (static_cast<size_t>(y_from_bottom) * size + x) * 4 + 3];
        };
        EXPECT_EQ(alpha(0, 0), 0) << "corner must show the title bar through";
        EXPECT_EQ(alpha(size - 1, size - 1), 0);
        EXPECT_EQ(alpha(size / 2, size / 2), 255) << "the globe itself is opaque";
    }
}

}  // namespace
