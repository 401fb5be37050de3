// One timer tick: the cycle, the update lock, the bounds check with its cue, and the move.

#include "FormFixture.h"

#include "LockWindowUpdate.h"

#include <QApplication>
#include <QTest>

#include <vector>

using namespace Unit1;

namespace {

// These tests run the form's timer handler by hand and check what one tick does to the cycle, the
// pictures, the velocity, the sound cues and the timer itself. Start() comes first, as it creates
// the form; a test then sets FrameStep, the velocities and the sprite's place to reach the case it
// wants. Those values are globals that the tick reads and changes, so they carry over from one
// tick to the next. Two tests at the end let real time pass instead, to cover the timer's own
// behaviour.
class TickTest : public FormFixture {
protected:
    // Ticks the way the timer does: through its handler, under the error reporter.
    void Tick() { Application->Guard(FormMain->Timer1->OnTimer); }

    // Gives the visible pictures in frame order. Comparing the whole list with a single picture
    // also proves that the previous one was hidden.
    std::vector<TImage*> VisibleFrames() {
        std::vector<TImage*> shown;
        for (TImage* image : AllFrames())
            if (image->Visible())
                shown.push_back(image);
        return shown;
    }
    std::vector<TImage*> AllFrames() {
        std::vector<TImage*> all;
        // Relies on the TSpriteFrame values running from 0 to kSpriteFrameCount - 1 without gaps.
        for (int f = 0; f < kSpriteFrameCount; ++f)
            all.push_back(FormMain->Frame(static_cast<TSpriteFrame>(f)));
        return all;
    }
    // Hidden pictures are checked too: they must travel along, or the sprite would jump when the
    // next one is shown.
    void ExpectAllAt(int top, int left) {
        for (TImage* image : AllFrames()) {
            EXPECT_EQ(image->Top(), top) << image->objectName().toStdString();
            EXPECT_EQ(image->Left(), left) << image->objectName().toStdString();
        }
    }
    void PlaceSprite(int top, int left) {
        // move() takes x before y, the reverse of this helper's own order.
        for (TImage* image : AllFrames())
            image->move(left, top);
    }
};

TEST_F(TickTest, PlainDialogTurnsInPlaceThroughTheWholeCycle) {
    Start();
    Tick(); // FrameStep 0: hides everything and restarts the cycle
    EXPECT_TRUE(VisibleFrames().empty());
    EXPECT_EQ(FrameStep, 1);

    // The 16 pictures of one turn in order; some come up more than once.
    const std::vector<TImage*> expected = {
        FormMain->ImageSkelbinFront,  FormMain->ImageSkelbinFront6, FormMain->ImageSkelbinRight,
        FormMain->ImageSkelbinFront7, FormMain->ImageSkelbinSides,  FormMain->ImageSkelbin34,
        FormMain->ImageSkelbinCorner, FormMain->ImageSkelbin14,     FormMain->ImageSkelbinSides,
        FormMain->ImageSkelbin34,     FormMain->ImageSkelbinCorner, FormMain->ImageSkelbin14,
        FormMain->ImageSkelbinSides,  FormMain->ImageSkelbinFront8, FormMain->ImageSkelbinLeft,
        FormMain->ImageSkelbinFront5};
    // The second turn proves the wrap: after the 16th picture FrameStep is 1 again, and the next
    // tick shows the front view at once, without another empty tick.
    for (int turn = 0; turn < 2; ++turn) {
        for (TImage* picture : expected) {
            Tick();
            EXPECT_EQ(VisibleFrames(), std::vector<TImage*>{picture})
                << "turn " << turn << ", want " << picture->objectName().toStdString();
            ExpectAllAt(0, 0);
        }
        EXPECT_EQ(FrameStep, 1);
    }
    EXPECT_EQ(VelocityX, 0);
    EXPECT_EQ(VelocityY, 0);
    EXPECT_TRUE(sound_.Calls().empty());
    EXPECT_TRUE(reports_.empty());
    EXPECT_TRUE(FormMain->Timer1->Enabled()) << "restarted after every tick";
}

TEST_F(TickTest, ALateTickAfterTheTimerStoppedDoesNothing) {
    Start();
    FormMain->Timer1->SetEnabled(false);
    // The handler is called directly although the timer is off, so it is the handler's own check
    // of the timer that must stop it.
    Tick();
    EXPECT_EQ(FrameStep, 0);
    EXPECT_FALSE(FormMain->Timer1->Enabled());
}

// The refusal is the normal case for a tick: the test after this one shows that a granted lock
// would leave the animation standing.
TEST_F(TickTest, TheUpdateLockOnTheDrawingSurfaceIsRefused) {
    Start();
    EXPECT_FALSE(LockWindowUpdate(FormMain->CanvasHandle()));
    EXPECT_TRUE(FormMain->updatesEnabled());
    // A window handle would lock, and the null handle release it.
    EXPECT_TRUE(LockWindowUpdate(FormMain->Handle()));
    EXPECT_FALSE(FormMain->updatesEnabled());
    EXPECT_FALSE(LockWindowUpdate(FormMain->Handle())) << "one lock at a time";
    EXPECT_TRUE(LockWindowUpdate({}));
    EXPECT_TRUE(FormMain->updatesEnabled());
}

TEST_F(TickTest, IfTheLockWereGrantedTheTickWouldOnlyRestartTheTimer) {
    Start();
    // A step and velocities other than zero make an unwanted advance visible: a tick that moved
    // would put the sprite at top 12, left 13.
    FrameStep = 3;
    VelocityY = 2;
    VelocityX = 3;
    PlaceSprite(10, 10);
    const auto granted = LockWindowUpdateHook.Replace([](THandle) { return true; });
    Tick();
    EXPECT_EQ(FrameStep, 3) << "cycle not advanced";
    ExpectAllAt(10, 10);
    EXPECT_TRUE(VisibleFrames().empty());
    EXPECT_TRUE(FormMain->Timer1->Enabled());
}

TEST_F(TickTest, TheSpriteMovesByItsVelocityAndAllPicturesFollow) {
    Start();
    // Step 1 is the first that shows a picture; step 0 would hide them all.
    FrameStep = 1;
    VelocityY = 3;
    VelocityX = -2;
    PlaceSprite(10, 20);
    Tick();
    // Top 10 + 3 = 13, left 20 - 2 = 18.
    ExpectAllAt(13, 18);
    EXPECT_TRUE(sound_.Calls().empty()) << "no bounce inside the area";
}

TEST_F(TickTest, ABounceOnBothAxesPlaysTheBounceCueOnce) {
    WriteSettings({SectionLine(), "Bounce Sound=yes", "Bounce Sound File=bounce.wav", "Speed=50"});
    Start();
    FrameStep = 1;
    // limitY and limitX are the largest top and left the sprite may have. It starts exactly there,
    // so a velocity of 5 and 7 carries it over both edges in the same tick.
    const int limitY = FormMain->Height() - 269;
    const int limitX = FormMain->Width() - 135;
    PlaceSprite(limitY, limitX);
    VelocityY = 5;
    VelocityX = 7;
    Tick();
    ASSERT_EQ(sound_.Calls().size(), 1u);
    EXPECT_EQ(sound_.Calls()[0].file, "bounce.wav");
    EXPECT_EQ(sound_.Calls()[0].flags, SND_ASYNC);
    // Only the sign is checked, as the new speed after a bounce is drawn at random.
    EXPECT_LT(VelocityY, 0);
    EXPECT_LT(VelocityX, 0);
    const int top = FormMain->ImageSkelbinSides->Top();
    const int left = FormMain->ImageSkelbinSides->Left();
    EXPECT_GE(top, 0);
    EXPECT_LE(top, limitY);
    EXPECT_GE(left, 0);
    EXPECT_LE(left, limitX);
}

TEST_F(TickTest, ABounceWithTheCueOffIsSilent) {
    Start();
    FrameStep = 1;
    PlaceSprite(0, 0);
    // From the top edge one step up leaves the area, which forces a bounce on this axis alone.
    // Without a settings file the bounce cue is off.
    VelocityY = -1;
    VelocityX = 1;
    Tick();
    EXPECT_GT(VelocityY, 0);
    EXPECT_TRUE(sound_.Calls().empty());
}

TEST_F(TickTest, AFailureEndsTheTickWithAReportAndTheAnimationStandsStill) {
    Start();
    FrameStep = 1;
    Speed = -2; // RandomVelocity refuses a negative speed
    PlaceSprite(0, 0);
    // The sprite has to bounce, because it is the bounce that asks RandomVelocity for a new speed
    // and so meets the negative one.
    VelocityY = -1;
    Tick();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].text, QStringLiteral("Range check error."));
    EXPECT_EQ(reports_[0].caption, QStringLiteral("Vantu Skelbin Screen Saver"));
    EXPECT_FALSE(FormMain->Timer1->Enabled()) << "the tick ended before restarting the timer";
    EXPECT_EQ(FrameStep, 2) << "the cycle step before the failure stays done";
    // The timer was left off, so this tick does nothing and adds no second report.
    Tick();
    EXPECT_EQ(FrameStep, 2);
    EXPECT_EQ(reports_.size(), 1u);
}

// The timer goes on running through a handler that switches it off and on again, as every tick
// does; switched off there it stays off, and a loop the handler runs hears no second tick.
TEST_F(TickTest, ATimerSwitchedInItsOwnHandlerEndsAsTheHandlerLeftIt) {
    constexpr int kIntervalMs = 5;
    constexpr int kTicks = 3;
    struct Case {
        const char* name;
        bool onAgain; // the handler switches the timer back on before it returns
    };
    for (const Case& c : {Case{"off and on", true}, Case{"off", false}}) {
        TTimer timer(nullptr, kIntervalMs, true);
        int entered = 0;
        // Counts handler runs that have not yet returned; a tick arriving during the wait below
        // would raise it to 2.
        int inside = 0;
        // Starts as true, so finding it false later proves that the handler ran and saw the timer
        // off.
        bool enabledInside = true;
        timer.OnTimer = [&] {
            ++entered;
            ++inside;
            timer.SetEnabled(false);
            enabledInside = timer.Enabled();
            // As a message box does: a loop of the handler's own, over several intervals.
            QTest::qWait(3 * kIntervalMs);
            if (c.onAgain)
                timer.SetEnabled(true);
            EXPECT_EQ(inside, 1) << c.name << ": a tick ran inside the handler";
            --inside;
        };
        // 150 ms in all. A run of the handler takes about 15 ms and the next follows after 5 ms,
        // which leaves room for more than the three runs asked for.
        QTest::qWait(kTicks * 10 * kIntervalMs);
        EXPECT_FALSE(enabledInside) << c.name;
        EXPECT_EQ(timer.Enabled(), c.onAgain) << c.name;
        if (c.onAgain)
            EXPECT_GE(entered, kTicks) << c.name;
        else
            EXPECT_EQ(entered, 1) << c.name;
    }
}

// No handler is called by hand here: qWaitFor runs the event loop, for at most five seconds, and
// the form's own timer has to deliver both ticks.
TEST_F(TickTest, TheTimerDrivesTheTicksByItself) {
    Start();
    // Real time: the first tick (hide all) and the second (the front view) come on their own.
    EXPECT_TRUE(QTest::qWaitFor([] { return FrameStep == 2; }, 5000));
    EXPECT_TRUE(FormMain->ImageSkelbinFront->Visible());
}

} // namespace
