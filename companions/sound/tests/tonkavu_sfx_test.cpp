/*
 * Checks the effects chain on blocks of 4410 floats, left and right alternating. RunEffect applies
 * one effect in place, without volumes or limits; Run adds the input volume, the enabled effects
 * in a fixed order, the dry/wet mix and the output limit of plus or minus 127. Filters,
 * reflections, all-pass and delay keep state in the chain from block to block, so tests that need
 * a clean start make a new chain.
 */
#include <gtest/gtest.h>

#include <memory>

#include "companions/sound/SFX.h"

using namespace lumidrax::tonkavu;

namespace {
// A block whose first pairs are given and whose other values are `rest`.
std::unique_ptr<Block> MakeBlock(std::initializer_list<std::pair<float, float>> pairs, float rest = 0) {
    auto block = std::make_unique<Block>();
    block->fill(rest);
    size_t k = 0;
    for (auto [left, right] : pairs) {
        (*block)[2 * k] = left;
        (*block)[2 * k + 1] = right;
        ++k;
    }
    return block;
}

// GoogleTest builds a new fixture for each test, so no filter or delay state leaks from one test
// to the next.
struct ChainTest : ::testing::Test {
    std::unique_ptr<EffectsChain> chain = std::make_unique<EffectsChain>();
};
}  // namespace

TEST_F(ChainTest, WithEverythingOffABlockPassesLimitedToPlusMinus127) {
    auto block = MakeBlock({{-128, 127}, {-127, 0}, {5.5f, -3}});
    chain->Run(*block);
    EXPECT_EQ((*block)[0], -127);  // input byte 0 becomes byte 1
    EXPECT_EQ((*block)[1], 127);
    EXPECT_EQ((*block)[2], -127);
    EXPECT_EQ((*block)[3], 0);
    EXPECT_EQ((*block)[4], 5.5f);
    EXPECT_EQ((*block)[5], -3);
}

struct PairCase {
    EffectId effect;
    float left, right, wantLeft, wantRight;
};

TEST_F(ChainTest, EachPairEffectOnAKnownPair) {
    // Mono mix: (228 + 128) / 2 = 178, then (178 + 128) / 2 = 153, so the right value matches a
    // mix with the new left one. Ring modulator: 20 * 20 / 100 = 4 and 10 * 10 / 100 = 1. Wide
    // stereo swaps the pair, and -20 comes out as 1.
    const PairCase cases[] = {
        {EffectFreqDoubler, 0, 200, 255, 199}, {EffectRotate90, 10, 10, 10, 246},
        {EffectMixMono, 228, 128, 178, 153},   {EffectWideStereo, 200, 150, 150, 200},
        {EffectWideStereo, 10, -20, 1, 10},    {EffectDistortion, 130, 100, 144, 1},
        {EffectEchoSmall, 138, 118, 130, 126}, {EffectRingModulator, -20, 10, 4, 1},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(kEffectCaptions[c.effect]);
        auto block = MakeBlock({{c.left, c.right}});
        // RunEffect has no output limit, which is why results such as 246 and 255 are expected
        // here.
        chain->RunEffect(c.effect, *block);
        EXPECT_NEAR((*block)[0], c.wantLeft, 1e-4);
        EXPECT_NEAR((*block)[1], c.wantRight, 1e-4);
    }
}

TEST_F(ChainTest, OutputVolumeLimitsWhatAnEffectPushedPast127) {
    chain->settings.Effect[EffectRotate90] = true;
    auto block = MakeBlock({{10, 10}});
    chain->Run(*block);
    EXPECT_EQ((*block)[0], 10);
    // The effect leaves 246 on the right, as in the table above, and Run limits it to 127.
    EXPECT_EQ((*block)[1], 127);
}

TEST_F(ChainTest, VolumesScaleAndDryWetBlendsWithTheBlockAfterTheInputVolume) {
    chain->settings.VolumeIn = 200;
    auto loud = MakeBlock({{50, 100}});
    chain->Run(*loud);
    EXPECT_EQ((*loud)[0], 100);
    // 100 at 200 percent is 200, limited to 127; 50 becomes 100 and fits.
    EXPECT_EQ((*loud)[1], 127);

    chain->settings.VolumeIn = 100;
    chain->settings.Effect[EffectRingModulator] = true;
    chain->settings.DryWet = 50;
    auto mixed = MakeBlock({{20, -30}});
    chain->Run(*mixed);
    // Half of the effect's 4 and half of the input 20 give 12; on the right, 4.5 - 15 = -10.5.
    EXPECT_NEAR((*mixed)[0], 0.5 * 4 + 0.5 * 20, 1e-4);
    EXPECT_NEAR((*mixed)[1], 0.5 * 9 + 0.5 * -30, 1e-4);

    // The ring modulator is still on, but at 0 none of its output is mixed in.
    chain->settings.DryWet = 0;
    auto dry = MakeBlock({{20, -30}});
    chain->Run(*dry);
    EXPECT_EQ((*dry)[0], 20);
    EXPECT_EQ((*dry)[1], -30);
}

TEST_F(ChainTest, HighpassAndLowpassFollowTheirRecurrencesAndShareOneState) {
    chain->settings.CutOff = 50;
    auto high = MakeBlock({}, 10);
    chain->RunEffect(EffectHighpass, *high);
    // High-pass with factor 0.5: half of (last output + input - last input). From zero state a
    // steady 10 gives 5, then half of 5, then 1.25: a constant level dies away.
    EXPECT_FLOAT_EQ((*high)[0], 5);
    EXPECT_FLOAT_EQ((*high)[2], 2.5f);
    EXPECT_FLOAT_EQ((*high)[5], 1.25f);

    // A new chain, because the high-pass run has left its last values in the state that the
    // low-pass would start from.
    auto fresh = std::make_unique<EffectsChain>();
    fresh->settings.CutOff = 50;
    auto low = MakeBlock({}, 10);
    (*low)[kBlockValues - 2] = 0;  // the last left input drops to 0
    fresh->RunEffect(EffectLowpass, *low);
    EXPECT_FLOAT_EQ((*low)[0], 5);
    EXPECT_FLOAT_EQ((*low)[2], 7.5f);
    // By the end the output has settled at 10; the last input 0 pulls it halfway, to 5. The right
    // channel has no such drop and stays at 10.
    EXPECT_FLOAT_EQ(fresh->FilterState[0], 5);  // last left output
    EXPECT_FLOAT_EQ(fresh->FilterState[2], 0);  // last left input
    EXPECT_FLOAT_EQ(fresh->FilterState[1], 10);

    // The high-pass starts from the low-pass's last output and input.
    auto next = MakeBlock({}, 10);
    fresh->RunEffect(EffectHighpass, *next);
    EXPECT_FLOAT_EQ((*next)[0], 0.5f * (5 + 10 - 0));
    EXPECT_FLOAT_EQ((*next)[1], 0.5f * (10 + 10 - 10));
}

TEST_F(ChainTest, EarlyReflectionsTapsReplaceRingValuesAndOnlyTheFirstTapSurvives) {
    // l = 100, r = 0: wl = 80, wr = 20; every later pair is silent (128).
    auto block = MakeBlock({{228, 128}}, 128);
    chain->RunEffect(EffectEarlyReflections, *block);
    EXPECT_FLOAT_EQ((*block)[0], 128 + 40);
    EXPECT_FLOAT_EQ((*block)[1], 128 + 10);
    // The tap takes 0.45 of the weighted 80 and 20, giving 36 and 9; the direct values above take
    // 0.5.
    EXPECT_FLOAT_EQ((*block)[912], 128 + 36);  // tap 912, gain 0.45
    EXPECT_FLOAT_EQ((*block)[913], 128 + 9);
    // Pair 29 starts at index 58, and 58 + 912 = 970, so its silent first tap lands where the
    // first pair's second tap had been put.
    EXPECT_FLOAT_EQ((*block)[970], 128);  // tap 970 was overwritten by pair 29
    EXPECT_FLOAT_EQ((*block)[2], 128);
    EXPECT_EQ(chain->ReflectionPos, kBlockValues);  // wraps at the next block's first pair
    auto next = MakeBlock({}, 128);
    chain->RunEffect(EffectEarlyReflections, *next);
    // The same position after a second block shows the wrap: without it the position would be
    // twice as large.
    EXPECT_EQ(chain->ReflectionPos, kBlockValues);
}

TEST_F(ChainTest, AllpassMixesEachValueWithTheSamePlaceOfThePreviousBlock) {
    chain->settings.Feedback = 50;
    auto first = MakeBlock({}, 10);
    chain->RunEffect(EffectAllpass, *first);
    EXPECT_FLOAT_EQ((*first)[7], 20);
    EXPECT_FLOAT_EQ(chain->AllpassState[7], 5);
    auto second = MakeBlock({}, 10);
    chain->RunEffect(EffectAllpass, *second);
    // The stored 5 times the feedback of 0.5 is 2.5, which is taken off both the output and the
    // new stored value.
    EXPECT_FLOAT_EQ((*second)[7], 20 - 2.5f);
    EXPECT_FLOAT_EQ(chain->AllpassState[7], 5 - 2.5f);
}

TEST_F(ChainTest, DelayRepeatsAfterTenPairsPerStepWithFeedback) {
    chain->settings.DelayLength = 10;  // 100 pairs
    chain->settings.Feedback = 50;
    auto block = MakeBlock({{138, 118}}, 128);
    chain->RunEffect(EffectDelay, *block);
    // The effect puts out the delayed sound alone, so the place of the original pulse is silent.
    EXPECT_FLOAT_EQ((*block)[0], 128);
    // 100 pairs are 200 values. The pulse of 10 comes back as 5, and 200 values later the feedback
    // of 0.5 makes it 2.5.
    EXPECT_FLOAT_EQ((*block)[200], 128 + 5);
    EXPECT_FLOAT_EQ((*block)[201], 128 - 5);
    EXPECT_FLOAT_EQ((*block)[400], 128 + 2.5f);
    EXPECT_FLOAT_EQ((*block)[202], 128);
}

TEST_F(ChainTest, TheLongestDelayCrossesBlocksAndTheRingWraps) {
    chain->settings.DelayLength = 2204;  // 22040 pairs, 999.5 ms
    // Without feedback there is one echo. It is still heard, so the first repeat does not depend
    // on this setting.
    chain->settings.Feedback = 0;
    auto block = MakeBlock({{138, 128}}, 128);
    size_t heardAt = 0;
    for (size_t b = 0; b < 11; ++b) {
        chain->RunEffect(EffectDelay, *block);
        for (size_t k = 0; k < kBlockValues / 2; ++k) {
            if ((*block)[2 * k] != 128) heardAt = b * 2205 + k;
        }
        // The effect works in place, so the block is made silent again; otherwise its own output
        // would go back in as input.
        block->fill(128);
    }
    // 22040 = 9 * 2205 + 2195: the echo falls in the tenth block, at pair 2195.
    EXPECT_EQ(heardAt, 22040u);
    EXPECT_EQ(chain->DelayPos, kBlockValues);  // 44100 at the eleventh block's start, wrapped to 0
}

TEST_F(ChainTest, EffectsRunInTheirFixedOrder) {
    const EffectId order[] = {
        EffectFreqDoubler, EffectRotate90,   EffectMixMono,          EffectWideStereo,
        EffectHighpass,    EffectDistortion, EffectEarlyReflections, EffectLowpass,
        EffectAllpass,     EffectDelay,      EffectEchoSmall,        EffectRingModulator};
    auto reference = std::make_unique<EffectsChain>();
    for (EffectId effect : order) chain->settings.Effect[effect] = true;
    // 30 pairs, short enough for the delay to repeat within the one block that is compared.
    chain->settings.DelayLength = 3;
    reference->settings = chain->settings;
    auto block = MakeBlock({});
    // Spreads whole values over -127..127, so the input is already inside the limits and the
    // reference can leave out the input stage.
    for (size_t i = 0; i < kBlockValues; ++i)
        (*block)[i] = static_cast<float>(static_cast<int>(i * 37 % 255) - 127);
    // Copied before Run, which overwrites the block.
    auto expected = std::make_unique<Block>(*block);
    chain->Run(*block);
    for (EffectId effect : order) reference->RunEffect(effect, *expected);
    // The output limit is applied by hand, since the reference went through RunEffect alone.
    for (float& v : *expected) v = v > 127 ? 127 : (v < -127 ? -127 : v);
    for (size_t i = 0; i < kBlockValues; ++i) ASSERT_FLOAT_EQ((*block)[i], (*expected)[i]) << i;

    // Two neighbours swapped give another block: the order matters.
    auto swapped = std::make_unique<EffectsChain>();
    auto other = MakeBlock({{130, 100}});
    swapped->RunEffect(EffectEchoSmall, *other);
    swapped->RunEffect(EffectDistortion, *other);
    auto inOrder = MakeBlock({{130, 100}});
    swapped->RunEffect(EffectDistortion, *inOrder);
    swapped->RunEffect(EffectEchoSmall, *inOrder);
    EXPECT_NE((*other)[1], (*inOrder)[1]);
}

TEST(DelayBox, ShowsTheSliderInMilliseconds) {
    // A step is 10 pairs at 22050 pairs a second: 11050 pairs last 501.1 ms. 22040 pairs last
    // 999.5 ms and show as 999, so the fraction is dropped, not rounded.
    EXPECT_EQ(DelayMilliseconds(1105), 501);
    EXPECT_EQ(DelayMilliseconds(2204), 999);
    EXPECT_EQ(DelayMilliseconds(0), 0);
}
