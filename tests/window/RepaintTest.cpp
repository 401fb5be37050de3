// A tick repaints only where the sprite was and where it is now, not the whole screen.

#include "FormFixture.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>

using namespace Unit1;

namespace {

// Collects, in window coordinates, every region painted in the window and its children.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget && widget->window() == window_) {
            const QRegion local = static_cast<QPaintEvent*>(event)->region();
            painted_ += local.translated(widget->mapTo(window_, QPoint(0, 0)));
        }
        return false;
    }
    QRegion Painted() const { return painted_; }
    void Clear() { painted_ = QRegion(); }

private:
    QWidget* window_;
    QRegion painted_;
};

class RepaintTest : public FormFixture {};

TEST_F(RepaintTest, ATickRepaintsTheOldAndTheNewPlaceOfTheSpriteOnly) {
    WriteSettings({SectionLine(), "Speed=50"});
    Start({"/s"});
    Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FormMain));
    FormMain->Timer1->SetEnabled(false); // ticks by hand only
    FormMain->Timer1->SetEnabled(true);
    PaintRecorder recorder(FormMain);
    for (int tick = 0; tick < 40; ++tick) {
        const QRect before = FormMain->ImageSkelbinSides->geometry();
        QApplication::processEvents();
        recorder.Clear();
        Application->Guard(FormMain->Timer1->OnTimer);
        QApplication::processEvents();
        const QRect after = FormMain->ImageSkelbinSides->geometry();
        // Qt may round the two places up to the rectangle around both; never more.
        const QRegion allowed = before.united(after);
        EXPECT_TRUE((recorder.Painted() - allowed).isEmpty())
            << "tick " << tick << ": painted outside the sprite's old and new place";
        if (tick > 0) { // from the second tick on, something visible changes every time
            EXPECT_FALSE(recorder.Painted().isEmpty()) << "tick " << tick;
        }
    }
}

} // namespace
