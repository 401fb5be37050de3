// The window's layout: every component as it is created, in creation order. A later
// component lies above an earlier one; the windowed controls come last, above the pictures.

#include "Unit1.h"

#include "AboutText.h"
#include "Colors.h"
#include "Fonts.h"
#include "ProgramInfo.h"
#include "SpriteSize.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace {

constexpr int kDesignLeft = 202;
constexpr int kDesignTop = 106;
constexpr int kClientWidth = 431;
constexpr int kClientHeight = 269;
constexpr int kFontHeight = -11;
// Asks for five ticks a second; a tick moves the sprite by one velocity, so this interval and the
// speed together set its pace.
constexpr int kTimerIntervalMs = 200;
constexpr int kSpeedMin = 2;
constexpr int kSpeedMax = 50;
constexpr int kSpeedDesignPosition = 8;
// The limits and both steps are even, so stepping from an even position stays even: from 8 to 10,
// or by a page to 12. An odd position that gets saved is rounded up when TakeStoredSpeed next
// takes it.
constexpr int kSpeedSmallStep = 2;
constexpr int kSpeedLargeStep = 4;

const QString kFontName = QStringLiteral("MS Sans Serif");

// Builds a Qt resource path, so `name` carries no extension but may hold a folder:
// "icons/vantusav-32" gives ":/assets/icons/vantusav-32.bmp".
TBitmap Asset(const char* name) {
    return TBitmap(QStringLiteral(":/assets/%1.bmp").arg(QLatin1String(name)));
}

// A QPixmap needs the Qt application object to exist, so call this while building the window, not
// from a namespace-scope constant.
QPixmap AssetPixmap(const char* name) {
    return QPixmap::fromImage(Asset(name).Image());
}

// `name` is both the asset's file name and the object name by which CreateComponents finds the
// picture again for Frames. Sprites start hidden and stacked in the corner; showing and moving
// them is left to the code that runs later. The parent owns the result.
TImage* MakeSprite(QWidget* parent, const char* name) {
    auto* image = new TImage(parent);
    image->setObjectName(QLatin1String(name));
    image->setGeometry(0, 0, kSpriteWidth, kSpriteHeight);
    image->SetPicture(Asset(name));
    image->hide();
    return image;
}

TLabel* MakeLabel(QWidget* parent, const char* name, const QRect& bounds, const char* caption,
                  Qt::Alignment alignment, const QColor& color, bool bold) {
    auto* label = new TLabel(parent, QLatin1String(caption), alignment, color,
                             MakeFont(kFontName, kFontHeight, bold));
    label->setObjectName(QLatin1String(name));
    label->setGeometry(bounds);
    return label;
}

// Qt widgets take their text colour from different palette roles: check boxes from WindowText,
// buttons from ButtonText, text views from Text. Setting all three lets one helper serve any of
// them.
void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    p.setColor(QPalette::Text, color);
    widget->setPalette(p);
}

TCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QRect& bounds,
                        const char* caption) {
    auto* box = new TCheckBox(parent, QLatin1String(caption));
    box->setObjectName(QLatin1String(name));
    box->setGeometry(bounds);
    box->setFont(MakeFont(kFontName, kFontHeight));
    SetTextColor(box, clLime);
    // A tight gap between box and text, as the layout's narrow check boxes need.
    box->setStyleSheet(QStringLiteral("QCheckBox { spacing: 3px; }"));
    return box;
}

TBitBtn* MakeFileButton(QWidget* parent, const char* name, const QRect& bounds) {
    auto* button = new TBitBtn(parent, AssetPixmap("Speaker"));
    button->setObjectName(QLatin1String(name));
    button->setGeometry(bounds);
    return button;
}

} // namespace

// Runs from the constructor, before FormCreate, which already uses these pointers. The order
// matters beyond stacking: the sprites must exist before Frames is filled, and the controls before
// the tab order and handlers refer to them. The form is the parent of them all, so it deletes
// them.
void TFormMain::CreateComponents() {
    setObjectName(QStringLiteral("FormMain"));
    SetCaption(QStringLiteral("Skelbin Screen Saver %1").arg(QLatin1String(kProgramVersion)));
    SetDesignBounds(kDesignLeft, kDesignTop, kClientWidth, kClientHeight);
    QPalette p = palette();
    p.setColor(QPalette::Window, clBlack);
    setPalette(p);
    setAutoFillBackground(true);
    setFont(MakeFont(kFontName, kFontHeight));
    setWindowIcon(QIcon(AssetPixmap("icons/vantusav-32")));

    ImageSkelbinFront5 = MakeSprite(this, "ImageSkelbinFront5");
    ImageSkelbinFront6 = MakeSprite(this, "ImageSkelbinFront6");
    ImageSkelbin34 = MakeSprite(this, "ImageSkelbin34");
    ImageSkelbin14 = MakeSprite(this, "ImageSkelbin14");
    ImageSkelbinCorner = MakeSprite(this, "ImageSkelbinCorner");
    ImageSkelbinLeft = MakeSprite(this, "ImageSkelbinLeft");
    ImageSkelbinRight = MakeSprite(this, "ImageSkelbinRight");

    // Not made by MakeSprite, as it has its own size and is no animation frame: it stays visible
    // in the dialog, and PrepareSaver hides it by name.
    ImageVantu = new TImage(this);
    ImageVantu->setObjectName(QStringLiteral("ImageVantu"));
    ImageVantu->setGeometry(196, 0, 180, 100);
    ImageVantu->SetPicture(Asset("ImageVantu"));

    ImageSkelbinSides = MakeSprite(this, "ImageSkelbinSides");
    ImageSkelbinFront7 = MakeSprite(this, "ImageSkelbinFront7");
    ImageSkelbinFront8 = MakeSprite(this, "ImageSkelbinFront8");
    ImageSkelbinFront = MakeSprite(this, "ImageSkelbinFront");

    // Each frame's picture by its name (SpriteTurn.h), whatever order they were made in above.
    for (size_t frame = 0; frame < Frames.size(); ++frame) {
        const std::string_view name = kSpriteFramePictures[frame];
        // findChild gives null when no direct child has the name, and Frame()'s callers use the
        // pointer unchecked. A new or renamed frame therefore needs the same spelling in
        // kSpriteFramePictures and in its MakeSprite call.
        Frames[frame] = findChild<TImage*>(
            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
            Qt::FindDirectChildrenOnly);
    }
    SetSpritePictures(Frames);

    // The outer labels line up with the ends of the scroll bar above them: it spans 136 to 285,
    // "Slow" starts at 136 and "Fast" is right-aligned to 260 + 25 = 285.
    LabelSlow =
        MakeLabel(this, "LabelSlow", {136, 218, 25, 13}, "Slow", Qt::AlignLeft, clAqua, false);
    LabelFast =
        MakeLabel(this, "LabelFast", {260, 218, 25, 13}, "Fast", Qt::AlignRight, clRed, false);
    LabelSpeed = MakeLabel(this, "LabelSpeed", {164, 218, 97, 13}, "Speed", Qt::AlignHCenter,
                           clYellow, true);

    // The doubled ampersand shows as one; a single one would mark a shortcut key.
    ButtonClose = new TButton(this, QStringLiteral("Save && Close"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setGeometry(176, 240, 81, 25);
    SetTextColor(ButtonClose, clBlack);

    // Overlaps the last four pixel rows of ImageVantu (96 to 99) and covers them, being created
    // later.
    MemoAbout = new TMemo(this);
    MemoAbout->setObjectName(QStringLiteral("MemoAbout"));
    MemoAbout->setGeometry(136, 96, 293, 99);
    MemoAbout->setFrameShape(QFrame::NoFrame);
    {
        // A text view paints its background with Base, so the form's black Window colour does not
        // reach it.
        QPalette mp = MemoAbout->palette();
        mp.setColor(QPalette::Base, clBlack);
        mp.setColor(QPalette::Text, clWhite);
        MemoAbout->setPalette(mp);
    }
    MemoAbout->setPlainText(AboutText());

    // The cue rows are 24 apart, at 200, 224 and 248. The file button ends at 312 + 25 = 337,
    // three pixels before its check box, and the last row ends at 248 + 21 = 269, the client
    // height.
    CheckBoxBounceSound =
        MakeCheckBox(this, "CheckBoxBounceSound", {340, 224, 89, 21}, "Bounce Sound");

    ScrollBarSpeed = new TScrollBar(this);
    ScrollBarSpeed->setObjectName(QStringLiteral("ScrollBarSpeed"));
    ScrollBarSpeed->setGeometry(136, 200, 149, 17);
    ScrollBarSpeed->setRange(kSpeedMin, kSpeedMax);
    ScrollBarSpeed->setSingleStep(kSpeedSmallStep);
    ScrollBarSpeed->setPageStep(kSpeedLargeStep);
    // Shown until FormCreate sets the stored speed. If taking that speed raises, the bar keeps
    // this value, and saving writes it unless the user moves the bar.
    ScrollBarSpeed->SetPosition(kSpeedDesignPosition);
    ScrollBarSpeed->setToolTip(QStringLiteral("Set the maximum possible speed for the VORBEL."));

    BitBtn_BounceFile = MakeFileButton(this, "BitBtn_BounceFile", {312, 224, 25, 21});
    CheckBoxStartSound =
        MakeCheckBox(this, "CheckBoxStartSound", {340, 200, 89, 21}, "Start Sound");
    CheckBoxEndSound = MakeCheckBox(this, "CheckBoxEndSound", {340, 248, 89, 21}, "End Sound");
    BitBtn_EndFile = MakeFileButton(this, "BitBtn_EndFile", {312, 248, 25, 21});
    BitBtn_StartFile = MakeFileButton(this, "BitBtn_StartFile", {312, 200, 25, 21});

    // FormCreate stops it for the dialog; in the saver mode it drives the animation.
    Timer1 = new TTimer(this, kTimerIntervalMs, true);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    // Shared by the three file buttons: ChooseSoundFile sets the name and directory before each
    // use, while the history list grows across them.
    OpenDialogVorbel = new TOpenDialog(this);
    OpenDialogVorbel->setObjectName(QStringLiteral("OpenDialogVorbel"));
    OpenDialogVorbel->DefaultExt = QStringLiteral("wav");
    OpenDialogVorbel->Filter = QStringLiteral("Wave Files|*.wav|All Files|*.*");

    // Tab order: about text, scroll bar, then file button and check box of each cue, button.
    QWidget::setTabOrder(MemoAbout, ScrollBarSpeed);
    // Each call puts its second widget right after its first, so the calls must form a chain in
    // this order. To insert a control, split the pair it goes between.
    QWidget::setTabOrder(ScrollBarSpeed, BitBtn_StartFile);
    QWidget::setTabOrder(BitBtn_StartFile, CheckBoxStartSound);
    QWidget::setTabOrder(CheckBoxStartSound, BitBtn_BounceFile);
    QWidget::setTabOrder(BitBtn_BounceFile, CheckBoxBounceSound);
    QWidget::setTabOrder(CheckBoxBounceSound, BitBtn_EndFile);
    QWidget::setTabOrder(BitBtn_EndFile, CheckBoxEndSound);
    QWidget::setTabOrder(CheckBoxEndSound, ButtonClose);

    // Handlers.
    OnCreate = [this] { FormCreate(); };
    OnClose = [this] { FormClose(); };
    OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
        FormMouseDown(b, s, x, y);
    };
    OnMouseMove = [this](TShiftState s, int x, int y) { FormMouseMove(s, x, y); };
    OnKeyDown = [this](int key, TShiftState s) { FormKeyDown(key, s); };
    ButtonClose->OnClick = [this] { ButtonCloseClick(); };
    BitBtn_StartFile->OnClick = [this] { BitBtn_StartFileClick(); };
    BitBtn_BounceFile->OnClick = [this] { BitBtn_BounceFileClick(); };
    BitBtn_EndFile->OnClick = [this] { BitBtn_EndFileClick(); };
    // The click handlers keep the sound flags in step with the boxes, because ChooseSoundFile
    // passes the flag when it plays a newly chosen file. WriteSettings reads the boxes themselves.
    CheckBoxStartSound->OnClick = [this] { CheckBoxStartSoundClick(); };
    CheckBoxBounceSound->OnClick = [this] { CheckBoxBounceSoundClick(); };
    CheckBoxEndSound->OnClick = [this] { CheckBoxEndSoundClick(); };
    Timer1->OnTimer = [this] { Timer1Timer(); };

    // The window is not shown yet; Qt remembers this choice and gives the button the focus once
    // the window becomes active.
    ButtonClose->setFocus();
}
