// The pictures a control holds, decoded from the embedded JPEGs, against an independent decoder: the same
// picture, bottom row first, blue-green-red, within the few levels by which two correct decoders differ.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include "toolkit/stb_image_quiet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "assets/resource_ids.h"
#include "tests/win/toolkit_support.h"
#include "toolkit/app.h"
#include "toolkit/form.h"

namespace {

TEST(PictureDecode, EachEmbeddedPictureIsItsJpegBottomUpBgrWithinThreeLevels) {
    struct Case {
        int resource;
        int width, height;
    };
    const Case cases[] = {{IDR_PANORAMA_2048, 2048, 2048}, {IDR_PANORAMA_1024, 1024, 1024},
                          {IDR_NOTICE_MEDIUM, 610, 80},     {IDR_NOTICE_LOW, 610, 80},
                          {IDR_HELP_CARD, 650, 286}};
    auto& form = tt::new_form("Decode");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        auto& box = *new toolkit::PictureBox(form);
        box.design_visible = false;
        box.picture_resource = c.resource;
        HRSRC res = FindResourceW(toolkit::App::Instance(), MAKEINTRESOURCEW(c.resource), MAKEINTRESOURCEW(10));
        ASSERT_NE(res, nullptr);
        const auto* jpeg = static_cast<const stbi_uc*>(LockResource(LoadResource(toolkit::App::Instance(), res)));
        int w = 0, h = 0, n = 0;
        stbi_uc* rgb = stbi_load_from_memory(jpeg, static_cast<int>(SizeofResource(toolkit::App::Instance(), res)), &w,
                                             &h, &n, 3);
        ASSERT_NE(rgb, nullptr);
        const toolkit::Dib* dib = box.Picture();
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(dib->width, c.width);
        EXPECT_EQ(dib->height, c.height);
        ASSERT_EQ(w, c.width);
        ASSERT_EQ(h, c.height);
        const size_t stride = toolkit::dib_stride(w);
        ASSERT_EQ(dib->bits.size(), stride * h);
        int worst = 0;
        size_t within_one = 0, padding_set = 0;
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = dib->bits.data() + stride * (h - 1 - y);
            for (int x = 0; x < w; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    const int d = std::abs(int(row[3 * x + 2 - ch]) - int(rgb[(size_t(y) * w + x) * 3 + ch]));
                    worst = std::max(worst, d);
                    within_one += d <= 1;
                }
            for (size_t k = size_t(w) * 3; k < stride; ++k) padding_set += row[k] != 0;
        }
        stbi_image_free(rgb);
        EXPECT_LE(worst, 3);
        EXPECT_GE(within_one, size_t(w) * h * 3 * 99 / 100) << "nearly every value within one level";
        EXPECT_EQ(padding_set, 0u) << "row padding is 0";
    }
}

}  // namespace
