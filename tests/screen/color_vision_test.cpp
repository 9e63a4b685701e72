#include "screen/color_vision.h"

#include <gtest/gtest.h>

#include "screen/srgb.h"

namespace {

// The simulation matrices of Machado, Oliveira and Fernandes (2009) at
// severity 1.0, as the authors publish them, rows for red, green, blue.
struct PublishedMatrix {
    Vision vision;
    double rows[3][3];
};
constexpr PublishedMatrix Published[] = {
    {Vision::protanopia, {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {Vision::deuteranopia, {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {Vision::tritanopia, {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

std::string text(const Rgb& color) {
    return "(" + std::to_string(color.red) + ", " + std::to_string(color.green) + ", " + std::to_string(color.blue) + ")";
}

}  // namespace

// Each primary of linear light is seen as one column of the published
// matrix, so the three primaries read back every coefficient, in its place.
TEST(ColorVision, LinearLightIsSeenThroughThePublishedMatrices) {
    for (const PublishedMatrix& published : Published) {
        for (int primary = 0; primary < 3; ++primary) {
            LinearRgb light{};
            light[primary] = 1.0;
            const LinearRgb seen = seenLight(published.vision, light);
            for (int row = 0; row < 3; ++row)
                EXPECT_NEAR(seen[row], published.rows[row][primary], 1e-9)
                    << visionKind(published.vision).name << " row " << row << " column " << primary;
        }
    }
    // A mixture is the sum of its parts: the matrix acts on linear light.
    const LinearRgb mixture = seenLight(Vision::deuteranopia, {0.5, 0.25, 0.0});
    EXPECT_NEAR(mixture[0], 0.5 * 0.367322 + 0.25 * 0.860646, 1e-9);
}

// The sRGB curve at points of the standard: its linear foot below 0.04045,
// the power above, and 8-bit values that come back as themselves.
TEST(ColorVision, SrgbChannelsBecomeLinearLightAndBack) {
    EXPECT_DOUBLE_EQ(linearFromSrgb(0), 0.0);
    EXPECT_DOUBLE_EQ(linearFromSrgb(255), 1.0);
    EXPECT_NEAR(linearFromSrgb(10), 10 / 255.0 / 12.92, 1e-12);   // on the linear foot
    EXPECT_NEAR(linearFromSrgb(128), 0.2158605, 1e-6);            // on the power curve
    EXPECT_NEAR(linearFromSrgb(170), 0.4019778, 1e-6);            // VGA's full intensity
    EXPECT_NEAR(linearFromSrgb(85), 0.0908417, 1e-6);             // and its third
    for (int channel = 0; channel < 256; ++channel) EXPECT_EQ(srgbFromLinear(linearFromSrgb(channel)), channel);
    // Light a screen cannot show is clamped, not wrapped or scaled.
    EXPECT_EQ(srgbFromLinear(-0.2), 0);
    EXPECT_EQ(srgbFromLinear(1.05), 255);
    EXPECT_EQ(srgbFromLinear(0.0015654), 5);  // on the linear foot: 12.92 x 0.0015654 x 255 = 5.16
}

// Colours worked out by hand from the published matrices: a primary is the
// matrix's column for it, encoded, with what falls outside 0 to 1 clamped.
// White is seen as white: each row of the matrices sums to one.
TEST(ColorVision, ColoursAsSeenWithEachDeficiency) {
    struct Case {
        Vision vision;
        Rgb color;
        Rgb seen;
    };
    const Case cases[] = {
        {Vision::protanopia, {255, 0, 0}, {109, 95, 0}},     // 0.152286, 0.114503, -0.003882
        {Vision::protanopia, {0, 0, 255}, {0, 89, 255}},     // -0.204868, 0.099216, 1.051998
        {Vision::deuteranopia, {255, 0, 0}, {163, 144, 0}},  // 0.367322, 0.280085, -0.011820
        {Vision::deuteranopia, {0, 255, 0}, {239, 214, 58}}, // 0.860646, 0.672501, 0.042940
        {Vision::tritanopia, {0, 255, 0}, {0, 247, 217}},    // -0.076749, 0.930809, 0.691367
        {Vision::tritanopia, {0, 0, 255}, {0, 107, 150}},    // -0.178779, 0.147602, 0.303900
        {Vision::achromatopsia, {255, 0, 0}, {127, 127, 127}},  // luminance 0.2126
        {Vision::achromatopsia, {0, 0, 255}, {76, 76, 76}},     // luminance 0.0722
        {Vision::protanopia, {255, 255, 255}, {255, 255, 255}},
        {Vision::deuteranopia, {255, 255, 255}, {255, 255, 255}},
        {Vision::tritanopia, {255, 255, 255}, {255, 255, 255}},
        {Vision::tritanopia, {0, 0, 0}, {0, 0, 0}},
        {Vision::normal, {170, 85, 0}, {170, 85, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seenColor(c.vision, c.color), c.seen)
            << visionKind(c.vision).name << " " << text(c.color) << " gave " << text(seenColor(c.vision, c.color));
}

// The VGA palette as seen: greys stay greys in every view, and the colours
// a red-green dichromat confuses come out alike (VGA green and brown).
TEST(ColorVision, ThePaletteAsSeen) {
    for (const VisionKind& kind : VisionKinds) {
        const std::array<Rgb, 16> palette = seenPalette(kind.vision);
        for (const int grey : {0, 7, 8, 15}) EXPECT_EQ(palette[grey], VgaPalette[grey]) << kind.name << " " << grey;
    }
    const std::array<Rgb, 16> achromatic = seenPalette(Vision::achromatopsia);
    for (const Rgb& color : achromatic) EXPECT_TRUE(color.red == color.green && color.green == color.blue) << text(color);
    EXPECT_EQ(seenPalette(Vision::deuteranopia)[6], (Rgb{131, 116, 0}));  // brown
    EXPECT_EQ(seenPalette(Vision::protanopia)[4], (Rgb{70, 61, 0}));       // red, dark and olive
}

TEST(ColorVision, KindsByNameAndInTheirOrder) {
    EXPECT_EQ(visionNamed("deuteranopia"), Vision::deuteranopia);
    EXPECT_EQ(visionNamed("normal"), Vision::normal);
    EXPECT_EQ(visionNamed("deutan"), std::nullopt);
    EXPECT_EQ(visionNamed(""), std::nullopt);
    Vision vision = Vision::normal;
    std::vector<std::string_view> steps;
    for (int step = 0; step < 6; ++step) {
        steps.push_back(visionKind(vision).name);
        vision = nextVision(vision);
    }
    EXPECT_EQ(steps, (std::vector<std::string_view>{"normal", "protanopia", "deuteranopia", "tritanopia",
                                                      "achromatopsia", "normal"}));
}
