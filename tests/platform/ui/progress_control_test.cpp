// The progress bar control: its range messages, positions and their answers.
#include <gtest/gtest.h>

#include "ui/window.h"

namespace {

TEST(ProgressCtrl, SetRangePacksSixteenBitHalvesSetRange32TakesFullIntegers)
{
    CProgressCtrl bar;
    EXPECT_EQ(bar.lower(), 0);
    EXPECT_EQ(bar.upper(), 100);
    // PBM_SETRANGE answers the previous range packed the same way.
    LRESULT previous = bar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM_LOW_HIGH(1, 250));
    EXPECT_EQ(previous, static_cast<LRESULT>(MAKELPARAM_LOW_HIGH(0, 100)));
    EXPECT_EQ(bar.lower(), 1);
    EXPECT_EQ(bar.upper(), 250);
    // A count past 16 bits keeps only its low half, as the message can carry no more.
    bar.SendMessage(PBM_SETRANGE, 0, static_cast<LPARAM>(1u | (70000u << 16)));
    EXPECT_EQ(bar.upper(), 70000 & 0xFFFF);
    bar.SendMessage(PBM_SETRANGE32, 1, 70000);
    EXPECT_EQ(bar.lower(), 1);
    EXPECT_EQ(bar.upper(), 70000);
    bar.SetRange32(-5, 5);
    EXPECT_EQ(bar.lower(), -5);
    PBRANGE r{};
    EXPECT_EQ(bar.SendMessage(PBM_GETRANGE, 1, reinterpret_cast<LPARAM>(&r)), -5);
    EXPECT_EQ(bar.SendMessage(PBM_GETRANGE, 0, 0), 5);
    EXPECT_EQ(r.iLow, -5);
    EXPECT_EQ(r.iHigh, 5);
}

TEST(ProgressCtrl, PositionsAnswerThePreviousOneAndStayInRange)
{
    CProgressCtrl bar;
    bar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM_LOW_HIGH(1, 20));
    EXPECT_EQ(bar.pos(), 1);  // moved into the new range
    EXPECT_EQ(bar.SendMessage(PBM_SETPOS, 7), 1);
    EXPECT_EQ(bar.SendMessage(PBM_SETPOS, 99), 7);
    EXPECT_EQ(bar.SendMessage(PBM_GETPOS), 20);
    EXPECT_EQ(bar.SetPos(0), 20);
    EXPECT_EQ(bar.GetPos(), 1);
    EXPECT_EQ(bar.OffsetPos(3), 1);
    EXPECT_EQ(bar.GetPos(), 4);
    EXPECT_EQ(bar.SetStep(10), 10);
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 14);
    bar.StepIt();  // past the end it starts over
    EXPECT_EQ(bar.GetPos(), 5);
    // A narrower range pulls the position in.
    bar.SetRange32(0, 3);
    EXPECT_EQ(bar.GetPos(), 3);
}

TEST(ProgressCtrl, AWindowIsDestroyedOnce)
{
    CProgressCtrl bar;
    EXPECT_TRUE(bar.isWindow());
    EXPECT_EQ(bar.DestroyWindow(), 1);
    EXPECT_FALSE(bar.isWindow());
    EXPECT_EQ(bar.DestroyWindow(), 0);
    EXPECT_EQ(bar.SendMessage(0x9999), 0);  // unhandled messages answer 0
}

}  // namespace
