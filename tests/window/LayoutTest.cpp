// The window as it is created, before any handler has changed it.

#include "FormFixture.h"

#include "ProgramInfo.h"

#include "AboutText.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>

namespace {

// Bounds are x, y, width and height within the window's client area. The order of the table
// matters as well: the first test takes it as the stacking order, bottom first.
struct Placement {
    const char* name;
    QRect bounds;
    bool visible;
    bool fillsItsPlace = false; // paints all of its place (a control with a face of its own)
};

// Every visual component: where the layout puts it, and whether it shows at creation.
const Placement kPlacements[] = {
    {"ImageSkelbinFront5", {0, 0, 135, 269}, false},
    {"ImageSkelbinFront6", {0, 0, 135, 269}, false},
    {"ImageSkelbin34", {0, 0, 135, 269}, false},
    {"ImageSkelbin14", {0, 0, 135, 269}, false},
    {"ImageSkelbinCorner", {0, 0, 135, 269}, false},
    {"ImageSkelbinLeft", {0, 0, 135, 269}, false},
    {"ImageSkelbinRight", {0, 0, 135, 269}, false},
    {"ImageVantu", {196, 0, 180, 100}, true},
    {"ImageSkelbinSides", {0, 0, 135, 269}, false},
    {"ImageSkelbinFront7", {0, 0, 135, 269}, false},
    {"ImageSkelbinFront8", {0, 0, 135, 269}, false},
    {"ImageSkelbinFront", {0, 0, 135, 269}, false},
    {"LabelSlow", {136, 218, 25, 13}, true},
    {"LabelFast", {260, 218, 25, 13}, true},
    {"LabelSpeed", {164, 218, 97, 13}, true},
    {"ButtonClose", {176, 240, 81, 25}, true, true},
    {"MemoAbout", {136, 96, 293, 99}, true},
    {"CheckBoxBounceSound", {340, 224, 89, 21}, true},
    {"ScrollBarSpeed", {136, 200, 149, 17}, true, true},
    {"BitBtn_BounceFile", {312, 224, 25, 21}, true, true},
    {"CheckBoxStartSound", {340, 200, 89, 21}, true},
    {"CheckBoxEndSound", {340, 248, 89, 21}, true},
    {"BitBtn_EndFile", {312, 248, 25, 21}, true, true},
    {"BitBtn_StartFile", {312, 200, 25, 21}, true, true},
};

// Leaves out Start, so these tests see the values of the layout itself.
class LayoutTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        // As created from the layout, before the creation handler has run.
        FormMain = new TFormMain();
        Application->MainForm = FormMain;
    }
    // Looks among the form's direct children only and gives null for an unknown name, which the
    // caller must check.
    QWidget* Child(const char* name) {
        return FormMain->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }
    // Grabbing draws the form with its children even while it is not on the screen. The conversion
    // gives both pictures of a comparison the same format.
    QImage Rendered() { return FormMain->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Where `w` paints in the window as drawn: the pixels that differ with it shown and hidden.
    QRect PaintedBy(QWidget* w) {
        // Asks whether it would show if the form did. Plain isVisible() is false for every child
        // of a hidden window, and the restore below would then hide them all.
        const bool visible = w->isVisibleTo(FormMain);
        w->setVisible(true);
        const QImage shown = Rendered();
        w->setVisible(false);
        const QImage hidden = Rendered();
        w->setVisible(visible);
        // Starts null, and uniting a null rectangle with a pixel gives that pixel. Pixels at (136,
        // 200) and (284, 216) give 136, 200, 149 x 17, the scroll bar's place. If no pixel differs
        // it stays null, which the caller sees as painting nothing.
        QRect painted;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != hidden.pixel(x, y))
                    painted |= QRect(x, y, 1, 1);
        return painted;
    }
};

// Checked by what the window draws, not by what the components say of themselves: a component
// stands where it paints.
TEST_F(LayoutTest, EveryComponentPaintsWhereTheLayoutPutsItInCreationOrder) {
    // Below any valid index, so that the first component may be at 0.
    int previousIndex = -1;
    // Qt keeps child widgets in this list from bottom to top. Hiding and showing them in PaintedBy
    // does not reorder it.
    const QObjectList& stack = FormMain->children();
    for (const Placement& p : kPlacements) {
        QWidget* w = Child(p.name);
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->isVisibleTo(FormMain), p.visible) << p.name;
        const QRect painted = PaintedBy(w);
        EXPECT_FALSE(painted.isEmpty()) << p.name << " paints nothing";
        // Containment is enough for most components, as a label's glyphs or a sprite's figure need
        // not touch the edges. Neighbours may also overlap: ImageVantu ends at row 99 and
        // MemoAbout begins at row 96, so four rows belong to both.
        EXPECT_TRUE(p.bounds.contains(painted))
            << p.name << " paints at " << painted.x() << ", " << painted.y() << " "
            << painted.width() << " x " << painted.height();
        // Whatever stands out of its background reaches from edge to edge of what it owns, for
        // a component with a frame or a fill of its own.
        if (p.fillsItsPlace) {
            EXPECT_EQ(painted, p.bounds) << p.name;
        }
        // Creation order is stacking order: a later component lies above an earlier one.
        const int index = static_cast<int>(stack.indexOf(w));
        // Only a growing index is asked for, not the next one, because children outside the table
        // may stand between two entries.
        EXPECT_GT(index, previousIndex) << p.name;
        previousIndex = index;
    }
}

TEST_F(LayoutTest, WindowIsABlackFixedDialogAtItsDesignPlace) {
    EXPECT_EQ(FormMain->windowTitle(), QStringLiteral("Skelbin Screen Saver 1.00"));
    EXPECT_EQ(FormMain->pos(), QPoint(202, 106));
    EXPECT_EQ(FormMain->size(), QSize(431, 269));
    // Equal limits are what keeps the user from resizing the window.
    EXPECT_EQ(FormMain->minimumSize(), FormMain->maximumSize()) << "not resizable";
    EXPECT_EQ(FormMain->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_FALSE(FormMain->windowIcon().isNull());
}

TEST_F(LayoutTest, OuterSizeIncludesTheFrameBeforeTheWindowIsShown) {
    // The saver's start placement reads these while the window is still hidden.
    const QMargins frame = TForm::EstimatedFrame();
    EXPECT_GT(frame.top(), frame.bottom()) << "a caption above the client area";
    // Width() and Height() are outer sizes, while size() in the test above is the client area.
    // With a frame of 4 on each side, the width would be 431 + 4 + 4 = 439.
    EXPECT_EQ(FormMain->Width(), 431 + frame.left() + frame.right());
    EXPECT_EQ(FormMain->Height(), 269 + frame.top() + frame.bottom());
    EXPECT_GT(FormMain->Height(), 269) << "the sprite must fit with room to move";
}

TEST_F(LayoutTest, TextsColoursAndFonts) {
    struct LabelCase {
        TLabel* label;
        const char* text;
        Qt::Alignment horizontal;
        QColor color;
        bool bold;
    };
    // One row per label, so that a failure names the label by its text.
    for (const LabelCase& c :
         {LabelCase{FormMain->LabelSlow, "Slow", Qt::AlignLeft, Qt::cyan, false},
          LabelCase{FormMain->LabelFast, "Fast", Qt::AlignRight, Qt::red, false},
          LabelCase{FormMain->LabelSpeed, "Speed", Qt::AlignHCenter, Qt::yellow, true}}) {
        EXPECT_EQ(c.label->text(), QLatin1String(c.text));
        // The mask drops the vertical flags, which this test leaves open.
        EXPECT_EQ(c.label->alignment() & Qt::AlignHorizontal_Mask, c.horizontal) << c.text;
        EXPECT_EQ(c.label->palette().color(QPalette::WindowText), c.color) << c.text;
        EXPECT_EQ(c.label->font().bold(), c.bold) << c.text;
        EXPECT_EQ(c.label->font().pixelSize(), 11) << c.text;
        EXPECT_FALSE(c.label->autoFillBackground()) << "transparent: " << c.text;
    }
    for (TCheckBox* box : {FormMain->CheckBoxStartSound, FormMain->CheckBoxBounceSound,
                           FormMain->CheckBoxEndSound}) {
        EXPECT_EQ(box->palette().color(QPalette::WindowText), QColor(Qt::green));
        // Unchecked is the state in the layout; the creation handler has not run here.
        EXPECT_FALSE(box->Checked());
        EXPECT_TRUE(box->toolTip().isEmpty());
    }
    EXPECT_EQ(FormMain->CheckBoxStartSound->text(), QStringLiteral("Start Sound"));
    EXPECT_EQ(FormMain->CheckBoxBounceSound->text(), QStringLiteral("Bounce Sound"));
    EXPECT_EQ(FormMain->CheckBoxEndSound->text(), QStringLiteral("End Sound"));

    // The doubled ampersand shows as one and gives the button no shortcut.
    EXPECT_EQ(FormMain->ButtonClose->text(), QStringLiteral("Save && Close"));
    EXPECT_TRUE(QKeySequence::mnemonic(FormMain->ButtonClose->text()).isEmpty());

    EXPECT_TRUE(FormMain->MemoAbout->isReadOnly());
    EXPECT_EQ(FormMain->MemoAbout->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(FormMain->MemoAbout->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(FormMain->MemoAbout->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(FormMain->MemoAbout->palette().color(QPalette::Text), QColor(Qt::white));
    // A block is a paragraph, so the count does not depend on how lines wrap. A line added to or
    // taken from the text changes it.
    EXPECT_EQ(FormMain->MemoAbout->document()->blockCount(), 57);
    EXPECT_TRUE(FormMain->MemoAbout->toPlainText().startsWith(QLatin1String(kProgramTitle)));
}

TEST_F(LayoutTest, ScrollBarTimerAndFileChooserSettings) {
    TScrollBar* bar = FormMain->ScrollBarSpeed;
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(bar->minimum(), 2);
    EXPECT_EQ(bar->maximum(), 50);
    // The layout's own value. After Start({"/c"}) the bar stands at 6 instead, as the scroll bar
    // test below relies on.
    EXPECT_EQ(bar->Position(), 8);
    EXPECT_EQ(bar->singleStep(), 2);
    EXPECT_EQ(bar->pageStep(), 4);
    EXPECT_EQ(bar->toolTip(), QStringLiteral("Set the maximum possible speed for the VORBEL."));

    EXPECT_EQ(FormMain->Timer1->Interval(), 200);
    EXPECT_TRUE(FormMain->Timer1->Enabled());

    EXPECT_EQ(FormMain->OpenDialogVorbel->DefaultExt, QStringLiteral("wav"));
    // Pairs of description and pattern separated by bars, here two of them.
    EXPECT_EQ(FormMain->OpenDialogVorbel->Filter, QStringLiteral("Wave Files|*.wav|All Files|*.*"));
    EXPECT_TRUE(FormMain->OpenDialogVorbel->HistoryList.isEmpty());
}

TEST_F(LayoutTest, PicturesHaveTheirBitmapsAndTheButtonsTheGlyph) {
    // The cast needs the frame values to run from 0 without gaps, in the same order as
    // kSpriteFramePictures.
    for (size_t f = 0; f < kSpriteFrameCount; ++f) {
        TImage* image = FormMain->Frame(static_cast<TSpriteFrame>(f));
        ASSERT_NE(image, nullptr) << "frame " << f;
        EXPECT_EQ(image->objectName(), QLatin1String(kSpriteFramePictures[f]));
        ASSERT_FALSE(image->Picture().Empty()) << image->objectName().toStdString();
        // The same size as the sprite's places in kPlacements, so a picture fills its component
        // unscaled.
        EXPECT_EQ(image->Picture().Size(), QSize(135, 269));
    }
    EXPECT_EQ(FormMain->ImageVantu->Picture().Size(), QSize(180, 100));
    for (TBitBtn* b :
         {FormMain->BitBtn_StartFile, FormMain->BitBtn_BounceFile, FormMain->BitBtn_EndFile}) {
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_TRUE(b->text().isEmpty());
    }
}

// The pictures are read by the program's own bitmap reader: each one, pixel for pixel, as Qt's
// image reader reads the same file.
TEST_F(LayoutTest, PicturesReadAsQtReadsTheirFiles) {
    // A copy of the frames, so that the backdrop can be appended and go through the same
    // comparison.
    std::vector<TImage*> images(FormMain->Frames.begin(), FormMain->Frames.end());
    images.push_back(FormMain->ImageVantu);
    for (TImage* image : images) {
        const QString name = image->objectName();
        // The file is found by the component's name, so renaming either one alone breaks this
        // test.
        const QImage expected(QStringLiteral(":/assets/%1.bmp").arg(name));
        // Must stop here: two null images compare equal, and a missing file could pass as a match.
        ASSERT_FALSE(expected.isNull()) << name.toStdString();
        // Comparing images also compares their formats, hence the conversion of Qt's picture to
        // the one expected of the reader.
        EXPECT_EQ(image->Picture().Image(), expected.convertToFormat(QImage::Format_RGB32))
            << name.toStdString();
    }
}

TEST_F(LayoutTest, FocusStartsOnTheButtonAndTabVisitsTheControlsInOrder) {
    Show();
    // Until the window is active the application has no focus widget, and the checks below would
    // meet null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(FormMain));
    EXPECT_EQ(QApplication::focusWidget(), FormMain->ButtonClose);

    // Focus begins on the button, the last of the nine controls, so the first Tab already wraps
    // round to the memo. The memo stands at the end again to show the wrap after a full round.
    const std::vector<QWidget*> order = {FormMain->MemoAbout,         FormMain->ScrollBarSpeed,
                                         FormMain->BitBtn_StartFile,  FormMain->CheckBoxStartSound,
                                         FormMain->BitBtn_BounceFile, FormMain->CheckBoxBounceSound,
                                         FormMain->BitBtn_EndFile,    FormMain->CheckBoxEndSound,
                                         FormMain->ButtonClose,       FormMain->MemoAbout};
    for (QWidget* expected : order) {
        // Each key goes to whichever control has the focus now, so the steps build on each other.
        // It also shows that Tab leaves the memo and is not taken as text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected)
            << "expected " << expected->objectName().toStdString() << ", got "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : "none");
    }
}

} // namespace

namespace {

// Runs the whole start, unlike the tests above, so the bar has the position that the creation
// handler gave it.
class ScrollBarKeys : public FormFixture {};

TEST_F(ScrollBarKeys, RightAndDownStepTowardsFastLeftAndUpTowardsSlow) {
    Start({"/c"}); // speed 6
    TScrollBar* bar = FormMain->ScrollBarSpeed;
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(bar->Position(), 8);
    QTest::keyClick(bar, Qt::Key_Down);
    EXPECT_EQ(bar->Position(), 10);
    // Three steps of 2 back: 10, 8, 6, 4.
    QTest::keyClick(bar, Qt::Key_Left);
    QTest::keyClick(bar, Qt::Key_Up);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(bar->Position(), 4);
    // The first of the five reaches 2, and the other four must change nothing.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(bar->Position(), 2) << "held at the minimum";
    // Set from code, not by a key: the range of 2 to 50 must hold on this way too.
    bar->SetPosition(100);
    EXPECT_EQ(bar->Position(), 50) << "a position beyond the maximum is clamped";
}

} // namespace
