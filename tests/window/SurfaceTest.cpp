// The saver on a surface that draws the pictures itself (as on X and Wayland): the form is no
// window then, the surface hears of every change of the pictures and presents once a tick, the
// form's size is the surface's area, and the input it hands on follows the saver's rules.

#include "FormFixture.h"

#include "CoalescedCall.h"
#include "DisplayBackEnd.h"

#include <QApplication>
#include <QRect>
#include <QRegion>
#include <QTimer>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace Unit1;

namespace {

const QSize kArea{1600, 900};
constexpr int kShownPictureChanges = 4;

// Stands in for a display system's surface and records what it would show.
class RecordingSurface : public SaverSurface {
public:
    struct Present {
        const SaverPicture* picture;
        QRect place;
    };

    RecordingSurface(SaverPictures pictures, SaverSurfaceClient& client)
        : client(client), pictures_(pictures) {}

    void Show() override {
        shown = true;
        client.SurfaceAreaChanged(area, monitors);
    }
    void Hide() override { hidden = true; }
    void PicturesChanged() override {
        ++changes;
        present_.Schedule();
    }
    bool DrawsPictures() const override { return true; }

    SaverSurfaceClient& client;
    QSize area = kArea;
    std::vector<QRect> monitors; // reported with the area
    bool shown = false;
    bool hidden = false;
    int changes = 0;
    std::vector<Present> presents;

private:
    SaverPictures pictures_;
    CoalescedCall present_{[this] {
        const SaverPicture* shown = ShownPicture(pictures_);
        presents.push_back({shown, shown ? shown->Bounds() : QRect()});
    }};
};

class SurfaceTest : public FormFixture {
protected:
    void StartSaver() {
        WriteSettings({SectionLine(), "Speed=20", "End Sound=yes", "End Sound File=end.wav"});
        Start({"/s"});
        Show();
        ASSERT_NE(surface_, nullptr) << "the form did not ask for a surface";
    }
    void Tick() {
        Application->Guard(FormMain->Timer1->OnTimer);
        QApplication::processEvents();
    }
    size_t EndCues() const { return sound_.PlaysOf("end.wav"); }

    RecordingSurface* surface_ = nullptr;
    QSize area_ = kArea;
    std::vector<QRect> monitors_;
    THook<ScreenSurfaceFactory>::Replacement factory_ =
        ScreenSurfaceHook.Replace([this](SaverPictures pictures, SaverSurfaceClient& client) {
            auto surface = std::make_unique<RecordingSurface>(pictures, client);
            surface->area = area_;
            surface->monitors = monitors_;
            surface_ = surface.get();
            return surface;
        });
};

TEST_F(SurfaceTest, TheSurfacePresentsTheSaverAndTheFormIsNoWindow) {
    StartSaver();
    EXPECT_TRUE(surface_->shown);
    EXPECT_FALSE(FormMain->isVisible());
    EXPECT_EQ(FormMain->windowHandle(), nullptr) << "a native window was made for the form";
    // What the bounds check reads is the surface's area.
    EXPECT_EQ(FormMain->Width(), kArea.width());
    EXPECT_EQ(FormMain->Height(), kArea.height());
}

// Where the display system refuses the saver's surface and no window of Qt's would be seen,
// the saver closes as it does on a key, its end cue played, and the program ends with 1.
TEST_F(SurfaceTest, ARefusedSurfaceClosesTheSaverWithItsEndCueAndCodeOne) {
    const THook<ScreenSurfaceFactory>::Replacement refused = ScreenSurfaceHook.Replace(
        [](SaverPictures, SaverSurfaceClient&) { return std::unique_ptr<SaverSurface>(); });
    WriteSettings({SectionLine(), "Speed=20", "End Sound=yes", "End Sound File=end.wav"});
    Start({"/s"});
    // Should the loop run after all, it ends at once rather than hang the test.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    EXPECT_EQ(Application->Run(), 1);
    EXPECT_EQ(EndCues(), 1u);
    EXPECT_FALSE(FormMain->isVisible());
}

TEST_F(SurfaceTest, EachTickIsOnePresentOfTheShownPictureAtItsPlace) {
    StartSaver();
    QApplication::processEvents();
    surface_->presents.clear();
    for (int tick = 1; tick <= 20; ++tick) {
        const int changesBefore = surface_->changes;
        Tick();
        ASSERT_EQ(surface_->presents.size(), static_cast<size_t>(tick)) << "tick " << tick;
        EXPECT_GT(surface_->changes - changesBefore, 1) << "a tick changes more than one thing";
        // The picture hidden, the next shown, and its two moves: the hidden ones' moves change
        // nothing on the screen.
        EXPECT_LE(surface_->changes - changesBefore, kShownPictureChanges) << "tick " << tick;
        const RecordingSurface::Present& last = surface_->presents.back();
        const std::vector<const SaverPicture*> frames(FormMain->Frames.begin(),
                                                      FormMain->Frames.end());
        EXPECT_EQ(last.picture, ShownPicture(frames)) << "tick " << tick;
        EXPECT_NE(last.picture, nullptr) << "tick " << tick;
        EXPECT_EQ(last.place, FormMain->ImageSkelbinSides->Bounds()) << "tick " << tick;
        EXPECT_TRUE(QRect(QPoint(0, 0), kArea).contains(last.place)) << "tick " << tick;
    }
    EXPECT_EQ(surface_->presents.front().picture, FormMain->ImageSkelbinFront);
}

// Monitors of different sizes, the smaller one centred above: the area's top-left corner, where
// the box is placed at the start, lies on none of them.
TEST_F(SurfaceTest, TheBoxStartsAndStaysWhereTheMonitorsShowIt) {
    area_ = {1920, 2104};
    monitors_ = {{320, 0, 1280, 1024}, {0, 1024, 1920, 1080}};
    QRegion shown;
    for (const QRect& m : monitors_)
        shown += m;
    StartSaver();
    for (int tick = 0; tick < 2000; ++tick) {
        const QRect place = FormMain->ImageSkelbinSides->Bounds();
        ASSERT_TRUE(QRegion(place).subtracted(shown).isEmpty())
            << "tick " << tick << ": " << place.x() << "," << place.y();
        Tick();
    }
}

// An error's box waits for its answer in an event loop of its own: what the failing handler
// had changed is on the surface by then.
TEST_F(SurfaceTest, WhatAFailingHandlerChangedIsPresentedBeforeItsErrorIsShown) {
    StartSaver();
    Tick(); // the front view shows
    surface_->presents.clear();
    std::optional<size_t> presentsAtTheBox;
    const auto box = TApplication::MessageBoxHook.Replace(
        [&](TApplication::TMessageIcon, const QString&, const QString&) {
            presentsAtTheBox = surface_->presents.size();
        });
    const int left = FormMain->ImageSkelbinSides->Left() + 7;
    Application->Guard([&] {
        for (TImage* frame : FormMain->Frames)
            frame->SetLeft(left);
        throw std::runtime_error("Range check error");
    });
    ASSERT_TRUE(presentsAtTheBox) << "no error was shown";
    EXPECT_EQ(*presentsAtTheBox, 1u);
    ASSERT_EQ(surface_->presents.size(), 1u);
    EXPECT_EQ(surface_->presents.back().place.left(), left);
}

TEST_F(SurfaceTest, InputFromTheSurfaceFollowsTheSaversRules) {
    struct Case {
        const char* name;
        std::function<void(SaverSurfaceClient&, QPoint onPicture, QPoint offPicture)> input;
        bool ends;
    };
    const TShiftState none;
    TShiftState shift;
    shift.flags = TShiftState::ssShift;
    for (const Case& c : std::initializer_list<Case>{
             {"plain Tab", [&](auto&s, QPoint, QPoint) { s.SurfaceKey(Qt::Key_Tab, none, true); },
              false},
             {"Shift+Tab",
              [&](auto&s, QPoint, QPoint) { s.SurfaceKey(Qt::Key_Backtab, shift, false); }, true},
             {"a key", [&](auto&s, QPoint, QPoint) { s.SurfaceKey(Qt::Key_A, none, false); }, true},
             {"a press on the box",
              [&](auto&s, QPoint on, QPoint) { s.SurfacePress(TMouseButton::mbLeft, none, on); },
              false},
             {"a press on the black",
              [&](auto&s, QPoint, QPoint off) { s.SurfacePress(TMouseButton::mbRight, none, off); },
              true},
             {"the wheel on the black",
              [&](auto&s, QPoint, QPoint off) { s.SurfacePress(TMouseButton::mbExtra, none, off); },
              true},
             {"moves over the box",
              [&](auto&s, QPoint on, QPoint) {
                  s.SurfaceMove(none, on);
                  s.SurfaceMove(none, on + QPoint(5, 5));
              },
              false},
             {"the first report, then the same place",
              [&](auto&s, QPoint, QPoint off) {
                  s.SurfaceMove(none, off);
                  s.SurfaceMove(none, off);
              },
              false},
             {"the first report, then one pixel on",
              [&](auto&s, QPoint, QPoint off) {
                  s.SurfaceMove(none, off);
                  s.SurfaceMove(none, off + QPoint(1, 0));
              },
              true},
             {"the display gone", [&](auto&s, QPoint, QPoint) { s.SurfaceLost(); }, true},
             {"the desktop asks it to close",
              [&](auto&s, QPoint, QPoint) { s.SurfaceCloseAsked(); }, true},
             {"input no longer held", [&](auto&s, QPoint, QPoint) { s.SurfaceInputLost(); }, true},
         }) {
        StartSaver();
        Tick(); // the front view shows
        const QRect box = FormMain->ImageSkelbinFront->Bounds();
        c.input(surface_->client, box.center(), box.bottomRight() + QPoint(20, 20));
        EXPECT_EQ(surface_->hidden, c.ends) << c.name;
        EXPECT_EQ(EndCues(), c.ends ? 1u : 0u) << c.name;
        Restart();
    }
}

TEST_F(SurfaceTest, TheAreaTheSurfaceReportsIsWhereTheBoxMoves) {
    StartSaver();
    for (TImage* frame : FormMain->Frames) { // far out in the larger area
        frame->SetLeft(1400);
        frame->SetTop(600);
    }
    const QSize smaller{700, 500};
    surface_->client.SurfaceAreaChanged(smaller, {});
    EXPECT_EQ(FormMain->Width(), smaller.width());
    EXPECT_EQ(FormMain->Height(), smaller.height());
    // The box heads back into the smaller area and then keeps to it.
    for (int tick = 0; tick < 200; ++tick)
        Tick();
    const QRect place = FormMain->ImageSkelbinSides->Bounds();
    EXPECT_TRUE(QRect(QPoint(0, 0), smaller).contains(place)) << place.x() << "," << place.y();
}

} // namespace
