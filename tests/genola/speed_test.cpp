#include <gtest/gtest.h>

#include <cstdio>

#include "console/console.h"
#include "genola.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"

namespace genola {
namespace {

struct PictureRun {
    uint64_t picture_us = 0;  // from the first generation to the last row
    uint64_t seed_line_us = 0;
};

// One picture of the default options (640 x 350, seed 0) at a speed.
PictureRun draw_picture(platform::Speed speed) {
    platform::VirtualHost host;
    platform::Machine machine{host};
    machine.speed = speed;
    console::attach(machine, console::Program::Genola);
    console::display.adapter = console::ADAPTER_VGA;
    Genola g;
    PictureRun run;
    uint64_t start = machine.now_us();
    begin_picture_screen(g);
    run.seed_line_us = machine.now_us() - start;
    start = machine.now_us();
    EXPECT_EQ(draw_generations(g), Outcome::Complete);
    run.picture_us = machine.now_us() - start;
    return run;
}

uint64_t pixel_ns(platform::Speed speed) {
    platform::VideoWork one;
    one.planar_pixels = 1;
    return platform::work_cost_ns(one, speed);
}

// Rows 1 to H - 1 of 640 BIOS pixels each.
constexpr uint64_t PICTURE_PIXELS = 349ull * 640;

TEST(PictureSpeed, EachStepAddsItsPixelCostToTheMaximumSpeedsTime) {
    const uint64_t at_max = draw_picture(platform::Speed::Max).picture_us;
    uint64_t previous = UINT64_MAX;
    for (platform::Speed s :
         {platform::Speed::PC_8088, platform::Speed::AT_286, platform::Speed::PC_386, platform::Speed::PC_486}) {
        const uint64_t t = draw_picture(s).picture_us;
        const uint64_t expected = at_max + PICTURE_PIXELS * pixel_ns(s) / 1000;
        // Whole microseconds are charged as the rows are polled.
        EXPECT_NEAR(double(t), double(expected), 2.0) << platform::speed_name(s);
        EXPECT_LT(t, previous) << platform::speed_name(s);
        previous = t;
        std::printf("%s: picture %.2f s\n", platform::speed_name(s), double(t) / 1e6);
    }
}

TEST(PictureSpeed, TheDefaultPaceGrowsThePictureOverSeconds) {
    const PictureRun run = draw_picture(platform::Speed::PC_386);
    EXPECT_GT(run.picture_us, 3'000'000u);
    EXPECT_LT(run.picture_us, 10'000'000u);
    // The hint line is typed by the teletype: 55 characters and the seed.
    EXPECT_GT(run.seed_line_us, 0u);
}

TEST(PictureSpeed, MaximumSpeedChargesNothing) {
    const PictureRun run = draw_picture(platform::Speed::Max);
    // Only the polls of the rows and the seed line's clock reads.
    EXPECT_LT(run.picture_us, 349u * 10);
}

}  // namespace
}  // namespace genola
