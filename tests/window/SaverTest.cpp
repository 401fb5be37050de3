// The saver mode: its set-up in FormCreate, and the input that ends it.

#include "FormFixture.h"

#include "Random.h"
#include "Velocity.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using namespace Unit1;

namespace {

// Starts the form with "/s" from a small settings file, then stands in for the clock and the user:
// ticks are run by calling the timer's handler, and input is sent as Qt events or passed straight
// to the form's handlers. Results are read from the form, from the program-wide variables and from
// the sound recorder, where the end cue shows how often the close handler ran. A test that checks
// for closing must call Show first, since a form not yet shown is invisible anyway. The last test
// gives the same input to the dialog, which must stay open.
class SaverTest : public FormFixture {
protected:
    // The extra lines follow a fixed section line and Speed=20, so a test names only the settings
    // it is about. The form is set up but not shown on return.
    void StartSaver(const std::vector<std::string>& settings = {}) {
        std::vector<std::string> lines{SectionLine(), "Speed=20"};
        lines.insert(lines.end(), settings.begin(), settings.end());
        WriteSettings(lines);
        Start({"/s"});
    }
    size_t EndCues() const { return sound_.PlaysOf("end.wav"); }
};

TEST_F(SaverTest, SetUpHidesEverythingAndAsksForACoveringSurface) {
    StartSaver();
    EXPECT_TRUE(reports_.empty());
    // The form itself is not shown yet, so isVisible would be false for each child whatever the
    // set-up did. isVisibleTo tells whether the child would appear along with the form, which is
    // what must be ruled out.
    for (QObject* child : FormMain->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w) {
            EXPECT_FALSE(w->isVisibleTo(FormMain)) << w->objectName().toStdString();
        }
    }
    EXPECT_EQ(FormMain->WindowState, TWindowState::wsMaximized);
    EXPECT_EQ(FormMain->BorderStyle, TFormBorderStyle::bsNone);
    EXPECT_EQ(FormMain->Cursor, TCursor::crNone);
    EXPECT_EQ(FormMain->FormStyle, TFormStyle::fsStayOnTop);
    EXPECT_EQ(FrameStep, 1);
    EXPECT_TRUE(FormMain->Timer1->Enabled());
    EXPECT_TRUE(FormMain->updatesEnabled()) << "the update lock is released";
}

TEST_F(SaverTest, VelocitiesAndStartPlaceComeFromTheRandomSourceInOrder) {
    StartSaver();
    // The same seed replayed: VelocityY, VelocityX, then Top and Left from the dialog-sized
    // area, which the window still has while FormCreate runs.
    RandSeed(kSeed);
    // Each draw moves the random source on, so these four calls must keep the order used in
    // FormCreate; swapping two would change all the values after them. The 20 is the stored speed
    // from StartSaver, which is even and so reaches the draw unchanged.
    const int vy = DrawVelocity(20, Random);
    const int vx = DrawVelocity(20, Random);
    const int rangeY = FormMain->Height() - 269;
    const int rangeX = FormMain->Width() - 135;
    const int top = Random(static_cast<uint16_t>(rangeY));
    const int left = Random(static_cast<uint16_t>(rangeX));
    EXPECT_EQ(VelocityY, vy);
    EXPECT_EQ(VelocityX, vx);
    // The frames are separate images of one sprite and must share one place, or the sprite would
    // jump when the shown frame changes.
    for (int f = 0; f < kSpriteFrameCount; ++f) {
        TImage* image = FormMain->Frame(static_cast<TSpriteFrame>(f));
        EXPECT_EQ(image->Top(), top);
        EXPECT_EQ(image->Left(), left);
    }
    EXPECT_LT(top, rangeY);
    EXPECT_LT(left, rangeX);
}

TEST_F(SaverTest, TheStartCuePlaysSynchronouslyAtTheEndOfSetUp) {
    std::string moment;
    // The state has to be caught inside the callback, while the cue plays; after Start returns it
    // could no longer be told when the sound came. The callback must therefore be set before
    // StartSaver.
    sound_.SetOnPlay([&](const char*, unsigned) {
        moment = std::string(FormMain->isVisible() ? "shown" : "hidden") + ", step " +
                 std::to_string(FrameStep) +
                 (FormMain->updatesEnabled() ? ", unlocked" : ", locked");
    });
    StartSaver({"Start Sound=yes", "Start Sound File=start.wav"});
    ASSERT_EQ(sound_.Calls().size(), 1u);
    EXPECT_EQ(sound_.Calls()[0].file, "start.wav");
    EXPECT_EQ(sound_.Calls()[0].flags, SND_SYNC);
    // Played at the very end of the set-up, before the window is first shown.
    EXPECT_EQ(moment, "hidden, step 1, unlocked");
}

TEST_F(SaverTest, NoStartCueWhenItIsOff) {
    StartSaver({"Start Sound=no"});
    EXPECT_TRUE(sound_.Calls().empty());
}

TEST_F(SaverTest, FirstSpriteTickShowsTheFrontView) {
    StartSaver();
    // Runs the handler once without waiting for the timer. The set-up left FrameStep at 1, so this
    // one tick must both show the front view and move the step to 2.
    Application->Guard(FormMain->Timer1->OnTimer);
    EXPECT_TRUE(FormMain->ImageSkelbinFront->Visible());
    EXPECT_EQ(FrameStep, 2);
}

// Input: each of these ends the saver, with the end cue.
TEST_F(SaverTest, KeysOtherThanAPlainTabEndIt) {
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool ends;
    };
    // Only Tab with no modifier is let through. Shift+Tab is listed in two forms, as Key_Tab with
    // Shift and as Key_Backtab, and both must end the saver; a modifier key pressed alone ends it
    // too.
    for (const KeyCase& c :
         {KeyCase{Qt::Key_Tab, Qt::NoModifier, false},
          KeyCase{Qt::Key_Tab, Qt::ShiftModifier, true},
          KeyCase{Qt::Key_Backtab, Qt::ShiftModifier, true},
          KeyCase{Qt::Key_Tab, Qt::ControlModifier, true},
          KeyCase{Qt::Key_Shift, Qt::ShiftModifier, true},
          KeyCase{Qt::Key_Alt, Qt::AltModifier, true}, KeyCase{Qt::Key_Left, Qt::NoModifier, true},
          KeyCase{Qt::Key_Return, Qt::NoModifier, true},
          KeyCase{Qt::Key_Escape, Qt::NoModifier, true}, KeyCase{Qt::Key_A, Qt::NoModifier, true},
          KeyCase{Qt::Key_Space, Qt::NoModifier, true}}) {
        StartSaver({"End Sound=yes", "End Sound File=end.wav"});
        Show();
        FormMain->setFocus();
        // One key event each (QTest would first press the modifier keys themselves).
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(FormMain, &press);
        EXPECT_EQ(!FormMain->isVisible(), c.ends) << "key " << c.key;
        EXPECT_EQ(EndCues(), c.ends ? 1u : 0u) << "key " << c.key;
        // A closed form and its counted cue would spoil the next case, which expects a visible
        // window and a count starting from zero.
        Restart();
    }
}

TEST_F(SaverTest, AnyButtonOnTheBackgroundEndsItButNotOnTheSprite) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        StartSaver({"End Sound=yes", "End Sound File=end.wav"});
        Show();
        Application->Guard(FormMain->Timer1->OnTimer); // the front view shows
        TImage* sprite = FormMain->ImageSkelbinFront;
        ASSERT_TRUE(sprite->isVisible());
        QTest::mouseClick(sprite, button, {}, QPoint(10, 10));
        // Two moves are needed: the first report the form hears only records a position, so a
        // single move would leave the saver open even if the form did count input over the sprite.
        QTest::mouseMove(sprite, QPoint(20, 30));
        QTest::mouseMove(sprite, QPoint(40, 50));
        EXPECT_TRUE(FormMain->isVisible()) << "input over the sprite stays with the sprite";
        // The sprite's geometry is in the form's coordinates, so this point lies 20 pixels right
        // of and below its corner, on the bare background.
        const QPoint background = sprite->geometry().bottomRight() + QPoint(20, 20);
        QTest::mouseClick(FormMain, button, {}, background);
        EXPECT_FALSE(FormMain->isVisible()) << "button " << button;
        EXPECT_EQ(EndCues(), 1u);
        Restart();
    }
}

TEST_F(SaverTest, EventsTheWindowHearsOverTheSpriteStillBelongToTheSprite) {
    // As when the window holds the mouse: the events come to the window itself.
    StartSaver();
    Show();
    Application->Guard(FormMain->Timer1->OnTimer);
    const QPoint onSprite = FormMain->ImageSkelbinFront->geometry().center();
    // Here the receiver is the form, so the sprite can be recognised only by the position in the
    // event. The second move is 3 pixels on, enough to end the saver if it were on the background.
    QTest::mouseMove(FormMain, onSprite);
    QTest::mouseMove(FormMain, onSprite + QPoint(3, 3));
    QTest::mouseClick(FormMain, Qt::LeftButton, {}, onSprite);
    EXPECT_TRUE(FormMain->isVisible());
    QTest::mouseClick(FormMain, Qt::LeftButton, {},
                      FormMain->ImageSkelbinFront->geometry().bottomRight() + QPoint(5, 5));
    EXPECT_FALSE(FormMain->isVisible());
}

TEST_F(SaverTest, TheFirstMouseReportOnlyRecordsThePosition) {
    StartSaver();
    // The first report has nothing to be compared with: it stores 500, 400 and clears
    // FirstMouseMove. Later reports are measured against that place, so the same point again
    // changes nothing, while 501 differs by one and closes.
    FormMain->FormMouseMove({}, 500, 400);
    EXPECT_FALSE(FirstMouseMove);
    EXPECT_EQ(LastMouseX, 500);
    EXPECT_EQ(LastMouseY, 400);
    EXPECT_EQ(sound_.Calls().size(), 0u);
    Show();
    FormMain->FormMouseMove({}, 500, 400); // a repeated report without movement
    EXPECT_TRUE(FormMain->isVisible());
    FormMain->FormMouseMove({}, 501, 400); // one pixel is enough
    EXPECT_FALSE(FormMain->isVisible());
}

TEST_F(SaverTest, EveryCloseRequestRunsTheCloseHandlerAgain) {
    StartSaver({"End Sound=yes", "End Sound File=end.wav"});
    Show();
    FormMain->FormKeyDown(Qt::Key_A, {});
    // The key has already closed the window, yet this press asks again and the handler plays a
    // second cue; nothing remembers that the saver was closed before.
    FormMain->FormMouseDown(TMouseButton::mbLeft, {}, 1, 1);
    EXPECT_EQ(EndCues(), 2u);
    // The end cue is started without waiting for it to finish, unlike the start cue, which is
    // played with SND_SYNC.
    for (const auto& call : sound_.Calls())
        EXPECT_EQ(call.flags, SND_ASYNC);
}

// Once the window has gone only the end cue may be heard: a start or bounce cue still playing
// stops as the window closes, before the end cue (if on) starts.
TEST_F(SaverTest, ClosingStopsACueStillPlayingBeforeTheEndCue) {
    for (const bool endCue : {false, true}) {
        SCOPED_TRACE(endCue ? "end cue on" : "end cue off");
        StartSaver({"Start Sound=yes", "Start Sound File=start.wav",
                    endCue ? "End Sound=yes" : "End Sound=no", "End Sound File=end.wav"});
        Show();
        sound_.SetPlaying(true); // the start cue plays on past its hold
        FormMain->FormKeyDown(Qt::Key_Escape, {});
        EXPECT_FALSE(FormMain->isVisible());
        // The stop is expected with the end cue off as well, so it cannot be left to the new sound
        // replacing the old one.
        ASSERT_EQ(sound_.Stops().size(), 1u);
        EXPECT_FALSE(sound_.IsPlaying());
        ASSERT_EQ(EndCues(), endCue ? 1u : 0u);
        if (endCue) {
            // Stops and plays are numbered in one sequence, so a smaller number means earlier. The
            // last call recorded is the end cue, as the count above has just shown.
            EXPECT_LT(sound_.Stops()[0], sound_.Calls().back().sequence);
        }
        Restart();
    }
}

TEST_F(SaverTest, TheSaverNeverWritesTheSettings) {
    StartSaver({"End Sound=yes"});
    const std::string before = ReadSettings();
    Show();
    // Twenty ticks and a closing key take the saver through movement and its close handler, and
    // the file's text must be the same afterwards.
    for (int i = 0; i < 20; ++i)
        Application->Guard(FormMain->Timer1->OnTimer);
    FormMain->FormKeyDown(Qt::Key_Escape, {});
    EXPECT_EQ(ReadSettings(), before);
}

class DialogInputTest : public FormFixture {};

TEST_F(DialogInputTest, InTheDialogInputDoesNotClose) {
    // Both "/c" and an empty argument lead to the dialog. The moves go from 5, 5 to 50, 50, so the
    // second one is a real movement that would end the saver.
    for (const char* argument : {"/c", ""}) {
        Start({argument});
        Show();
        FormMain->FormKeyDown(Qt::Key_Escape, {});
        FormMain->FormMouseDown(TMouseButton::mbLeft, {}, 5, 5);
        FormMain->FormMouseMove({}, 5, 5);
        FormMain->FormMouseMove({}, 50, 50);
        EXPECT_TRUE(FormMain->isVisible()) << argument;
        EXPECT_TRUE(sound_.Calls().empty());
        Restart();
    }
}

} // namespace
