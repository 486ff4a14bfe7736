/*
 * Checks the path from pixels to a bitmap file: the padded row length, the turn of top-down
 * channel data into bottom-up blue-green-red rows, and the bytes written from those rows. One
 * layout rule runs through the cases, three bytes per pixel with the row rounded up to a multiple
 * of four. Sizes, lengths and channel counts that break it must end in a toolkit failure.
 */
#include "toolkit/bitmap_file.h"

#include <gtest/gtest.h>

#include "toolkit/failure.h"

namespace {

TEST(BitmapFile, RowsArePaddedToFourBytes) {
    const std::pair<int32_t, size_t> cases[] = {{-1, 0}, {0, 0},  {1, 4},    {2, 8},    {3, 12},
                                                {4, 12}, {5, 16}, {1024, 3072}, {2048, 6144}};
    // Width 5 needs 15 bytes and takes 16, while width 4 needs exactly 12 and gets no padding. A
    // negative width gives 0 and does not wrap round in the unsigned result.
    for (const auto& [width, stride] : cases) EXPECT_EQ(toolkit::dib_stride(width), stride) << width;
}

TEST(BitmapFile, TopDownChannelsBecomeBottomUpBgrWithZeroPadding) {
    struct Case {
        int channels;
        std::vector<uint8_t> top_down;  // 2 x 2 pixels
        std::vector<uint8_t> bits;      // stride 8: 6 bytes of pixels, 2 of padding
    };
    // The lower row comes first and each pixel swaps red and blue, so 7 8 9, 10 11 12 is stored as
    // 9 8 7, 12 11 10. With one or two channels the first value is repeated three times. The 99s
    // mark channels that must not reach the output.
    const Case cases[] = {
        {3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {9, 8, 7, 12, 11, 10, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0}},
        {4, {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99, 10, 11, 12, 99},
         {9, 8, 7, 12, 11, 10, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0}},
        {1, {1, 2, 3, 4}, {3, 3, 3, 4, 4, 4, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0}},
        {2, {1, 99, 2, 99, 3, 99, 4, 99}, {3, 3, 3, 4, 4, 4, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        const toolkit::Dib dib = toolkit::dib_from_rgb_top_down(c.top_down.data(), 2, 2, c.channels);
        EXPECT_EQ(dib.width, 2) << c.channels;
        EXPECT_EQ(dib.height, 2) << c.channels;
        EXPECT_EQ(dib.bits, c.bits) << c.channels;
    }
}

TEST(BitmapFile, PaddedRowsAreWrittenAsTheyStand) {
    toolkit::Dib dib;
    dib.width = 5;
    dib.height = 3;
    // The fill covers the padding byte of each 16-byte row too, so the last comparison shows that
    // padding is copied and not zeroed.
    dib.bits.assign(16 * 3, 0x5A);
    const std::vector<uint8_t> file = toolkit::encode_bitmap_file(dib);
    ASSERT_EQ(file.size(), 54u + 48u);
    EXPECT_EQ(file[2] | file[3] << 8, 102);   // bfSize
    EXPECT_EQ(file[34] | file[35] << 8, 48);  // biSizeImage
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.end()), dib.bits);
}

TEST(BitmapFile, InconsistentPicturesAreRefused) {
    struct Case {
        const char* name;
        int32_t width, height;
        size_t bits;
    };
    // A 4 x 2 picture needs 24 bytes, so 23 and 25 miss by one on either side, and 15 is the
    // length of a 5-pixel row before padding. Width -4 has stride 0, which the empty buffer
    // matches, so the length alone would not give it away.
    const Case cases[] = {{"bits too short", 4, 2, 23}, {"bits too long", 4, 2, 25},
                          {"unpadded rows", 5, 1, 15},  {"negative width", -4, 2, 0},
                          {"negative height", 4, -2, 0}};
    for (const Case& c : cases) {
        toolkit::Dib dib{c.width, c.height, std::vector<uint8_t>(c.bits)};
        try {
            toolkit::encode_bitmap_file(dib);
            ADD_FAILURE() << c.name;
        } catch (const toolkit::Failure& f) {
            EXPECT_EQ(f.number(), toolkit::kErrInvalidPicture) << c.name;
        }
    }
    const uint8_t pixel[3] = {};
    EXPECT_THROW(toolkit::dib_from_rgb_top_down(pixel, 1, 1, 5), toolkit::Failure);
    EXPECT_THROW(toolkit::dib_from_rgb_top_down(nullptr, 1, 1, 3), toolkit::Failure);
    EXPECT_THROW(toolkit::dib_from_rgb_top_down(pixel, -1, 1, 3), toolkit::Failure);
}

}  // namespace
