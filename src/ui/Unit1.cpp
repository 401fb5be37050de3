#include "Unit1.h"

#include "Application.h"
#include "CommandLine.h"
#include "DisplayBackEnd.h"
#include "LockWindowUpdate.h"
#include "Random.h"
#include "RangeCheck.h"

#include "Bounds.h"
#include "FileNames.h"
#include "MonitorBounds.h"
#include "RunMode.h"
#include "SpriteScale.h"
#include "StoredSpeed.h"
#include "Velocity.h"

#include "Cues.h"
#include "SoundFileLookup.h"
#include "SoundFunction.h"

#include "Settings.h"
#include "SettingsPath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

// Many methods here reach the window through this pointer and not through `this`, so it must be
// set before FormCreate prepares the saver or a tick runs.
TFormMain* FormMain = nullptr;

using namespace Unit1;

namespace {

QString SaveFailureText(const std::string& file, int error) {
    if (file.empty())
        return QObject::tr("The settings cannot be saved: there is no home directory to keep "
                           "them in.");
    // Both texts go into one arg call, so a "%2" inside the path is not taken for the second
    // placeholder.
    return QObject::tr("The settings could not be saved in %1: %2.\n\n"
                       "The dialog stays open with your choices; once the file can be written, "
                       "press \"Save & Close\" again.")
        .arg(QString::fromLocal8Bit(file), QString::fromLocal8Bit(std::strerror(error)));
}

std::vector<TScreenRect> ScreenRects(const std::vector<QRect>& monitors) {
    std::vector<TScreenRect> rects;
    rects.reserve(monitors.size());
    for (const QRect& m : monitors)
        rects.push_back({m.x(), m.y(), m.width(), m.height()});
    return rects;
}

// Cuts the text to one byte less than the buffer, so the terminator fits. The parameter is a
// reference to the array type because sizeof must give the array's size; a plain pointer would
// give the pointer's.
void CopyToBuffer(TSoundFileBuffer& buffer, const QByteArray& text) {
    const size_t n = std::min(static_cast<size_t>(text.size()), sizeof(buffer) - 1);
    std::memcpy(buffer, text.constData(), n);
    buffer[n] = '\0';
}

} // namespace

// Only builds the controls and attaches the handlers; the settings are read later, when OnCreate
// runs FormCreate.
TFormMain::TFormMain() {
    CreateComponents();
}

// ---- Start-up

void TFormMain::FormCreate() {
    Randomize();
    FirstMouseMove = true;
    const TRunMode mode = CurrentRunMode();

    // Read once, in the order the settings are taken.
    const settings::StoredSettings stored = TakeStoredSettings(SettingsFilePath());
    TakeStoredSpeed(stored.speed, Speed);
    ScrollBarSpeed->SetPosition(Speed);

    StartSound = stored.startSound;
    BounceSound = stored.bounceSound;
    EndSound = stored.endSound;

    CheckBoxStartSound->SetChecked(StartSound);
    CheckBoxBounceSound->SetChecked(BounceSound);
    CheckBoxEndSound->SetChecked(EndSound);

    std::memcpy(StartSoundFile, stored.startSoundFile, sizeof StartSoundFile);
    StartSoundFileKnown = true;
    std::memcpy(BounceSoundFile, stored.bounceSoundFile, sizeof BounceSoundFile);
    BounceSoundFileKnown = true;
    std::memcpy(EndSoundFile, stored.endSoundFile, sizeof EndSoundFile);
    EndSoundFileKnown = true;

    if (mode == TRunMode::Saver) {
        PrepareSaver();
    } else if (mode == TRunMode::Configure) {
        Timer1->SetEnabled(false);
        ImageSkelbinFront->SetVisible(true);
    }
}

void TFormMain::PrepareSaver() {
    LockWindowUpdate(FormMain->CanvasHandle());
    HideAllFrames();
    for (QWidget* control : std::initializer_list<QWidget*>{
             BitBtn_StartFile, BitBtn_BounceFile, BitBtn_EndFile, ButtonClose, CheckBoxBounceSound,
             CheckBoxEndSound, CheckBoxStartSound, ImageVantu, LabelFast, LabelSlow, LabelSpeed,
             MemoAbout, ScrollBarSpeed})
        control->hide();
    WindowState = TWindowState::wsMaximized;
    BorderStyle = TFormBorderStyle::bsNone;
    Cursor = TCursor::crNone;
    FormStyle = TFormStyle::fsStayOnTop;
    if (const std::optional<quintptr> host = Application->DisplaySystem().HostWindow())
        ShowInHostWindow(*host);
    if (!FormMain->InHostWindow())
        OnResize = [this] { KeepSpriteOnMonitors(); };
    VelocityY = RandomVelocity();
    VelocityX = RandomVelocity();
    FrameStep = kFirstFrameStep;
    StartPlacement();
    LockWindowUpdate({});
    if (StartSound)
        sndPlaySound(StartSoundFile, SND_SYNC);
}

// A saver host's window: the sprite moves within it, drawn smaller when the window is too small.
void TFormMain::ShowInHostWindow(quintptr host) {
    if (!FormMain->DrawInsideHostWindow(host))
        return; // the host's window has gone: a surface of our own then
    FitSpriteToHost();
    OnResize = [this] { FitSpriteToHost(); };
}

// The host may resize its window at any time: the sprite keeps fitting, and inside.
void TFormMain::FitSpriteToHost() {
    // The scale is worked out from the picture's own size, not from the frame's present one, so
    // repeated resizes do not shrink it step by step.
    const QSize picture = ImageSkelbinSides->Picture().Size();
    const double scale =
        SpriteScaleFor(FormMain->Width(), FormMain->Height(), picture.width(), picture.height());
    for (TImage* frame : Frames)
        frame->SetScale(scale);
    // The frame's size is read after SetScale, so the limits follow the new scale. std::clamp
    // needs an upper bound no lower than 0: a window 100 high with a sprite 120 high gives 0 here
    // instead of -20, and the sprite stays at the top edge.
    const int maxTop = std::max(0, FormMain->Height() - ImageSkelbinSides->Height());
    const int maxLeft = std::max(0, FormMain->Width() - ImageSkelbinSides->Width());
    MoveAllFrames(RangeChecked<int16_t>(std::clamp(ImageSkelbinSides->Top(), 0, maxTop)),
                  RangeChecked<int16_t>(std::clamp(ImageSkelbinSides->Left(), 0, maxLeft)));
}

// Monitors of different sizes leave parts of the area that no one sees: the sprite starts on a
// monitor, and one that a change of monitors left where none shows it goes onto the nearest.
void TFormMain::KeepSpriteOnMonitors() {
    if (const std::optional<TSpritePlace> place =
            PlaceOnMonitors(SpriteAreaNow(), SpriteSizeNow(), SpritePlaceNow()))
        MoveAllFrames(RangeChecked<int16_t>(place->top), RangeChecked<int16_t>(place->left));
}

TSpriteArea TFormMain::SpriteAreaNow() {
    const QSize area(FormMain->Width(), FormMain->Height());
    if (FormMain->Monitors() != MonitorsSeen || area != AreaSeen) {
        MonitorsSeen = FormMain->Monitors();
        AreaSeen = area;
        SpriteMonitors = BoundingMonitors(area.height(), area.width(), ScreenRects(MonitorsSeen));
    }
    return {AreaSeen.height(), AreaSeen.width(), SpriteMonitors};
}

TSpriteSize TFormMain::SpriteSizeNow() const {
    return {ImageSkelbinSides->Height(), ImageSkelbinSides->Width()};
}

TSpritePlace TFormMain::SpritePlaceNow() const {
    return {ImageSkelbinSides->Top(), ImageSkelbinSides->Left()};
}

void TFormMain::StartPlacement() {
    // The sprite must not be larger than the window: a height of 100 less a sprite of 120 gives
    // -20, which does not fit uint16_t, and the check raises. ImageSkelbinSides is placed first,
    // then the other frames take its position.
    const int32_t rangeY = SubChecked<int32_t>(FormMain->Height(), ImageSkelbinSides->Height());
    ImageSkelbinSides->SetTop(RangeChecked<int16_t>(Random(RangeChecked<uint16_t>(rangeY))));
    const int32_t rangeX = SubChecked<int32_t>(FormMain->Width(), ImageSkelbinSides->Width());
    ImageSkelbinSides->SetLeft(RangeChecked<int16_t>(Random(RangeChecked<uint16_t>(rangeX))));
    MoveAllFrames(RangeChecked<int16_t>(ImageSkelbinSides->Top()),
                  RangeChecked<int16_t>(ImageSkelbinSides->Left()));
}

// ---- Closing and input

void TFormMain::FormClose() {
    // Once the window has gone only the end cue may be heard: a start or bounce cue ends here.
    StopCues();
    // A saver host waits for the process to end before it takes its window away: an end cue
    // played out there would hold the desktop still, so none plays.
    if (FormMain->InHostWindow())
        return;
    PlayCue(EndSoundFile, EndSound);
}

void TFormMain::FormMouseDown(TMouseButton, TShiftState, int, int) {
    if (CurrentRunMode() == TRunMode::Saver)
        Close();
}

void TFormMain::FormMouseMove(TShiftState, int X, int Y) {
    if (CurrentRunMode() != TRunMode::Saver)
        return;
    const int16_t x = RangeChecked<int16_t>(X);
    const int16_t y = RangeChecked<int16_t>(Y);
    // The first event only sets the reference point, since a window that appears under a resting
    // pointer may be told its position without any movement. If it comes at (300, 200), the
    // comparison below finds no difference; another event at (300, 200) changes nothing, and one
    // at (301, 200) closes the saver.
    if (FirstMouseMove) {
        LastMouseX = x;
        LastMouseY = y;
        FirstMouseMove = false;
    }
    if (x != LastMouseX || y != LastMouseY)
        Close();
    LastMouseX = x;
    LastMouseY = y;
}

void TFormMain::FormKeyDown(int, TShiftState) {
    if (CurrentRunMode() == TRunMode::Saver)
        Close();
}

// ---- Dialog

void TFormMain::ButtonCloseClick() {
    const std::string file = SettingsFilePath();
    // errno must still hold the failed write's reason when the message is built, so no other call
    // may come between the two.
    if (!WriteSettings(file)) {
        // The dialog stays open, so that nothing the user set is lost and a retry can succeed.
        Application->MessageBox(TApplication::TMessageIcon::Stop, SaveFailureText(file, errno));
        return;
    }
    Close();
}

// The write sequence, up to the first write that fails (errno then says why).
bool TFormMain::WriteSettings(const std::string& file) {
    // The chain stops at the first failure, and the writes before it are not undone here. The
    // speed comes from the scroll bar, not from Speed. A file name that is not known counts as
    // written, so the chain goes on without touching the stored one.
    return settings::WriteSpeed(file, ScrollBarSpeed->Position()) &&
           WriteYesNo(CheckBoxStartSound->Checked(), settings::kStartSoundKey) &&
           WriteYesNo(CheckBoxBounceSound->Checked(), settings::kBounceSoundKey) &&
           WriteYesNo(CheckBoxEndSound->Checked(), settings::kEndSoundKey) &&
           (!StartSoundFileKnown ||
            settings::WriteSoundFile(file, settings::kStartSoundFileKey, StartSoundFile)) &&
           (!BounceSoundFileKnown ||
            settings::WriteSoundFile(file, settings::kBounceSoundFileKey, BounceSoundFile)) &&
           (!EndSoundFileKnown ||
            settings::WriteSoundFile(file, settings::kEndSoundFileKey, EndSoundFile));
}

void TFormMain::BitBtn_StartFileClick() {
    ChooseSoundFile(StartSoundFile, StartSoundFileKnown, StartSound);
}

void TFormMain::BitBtn_BounceFileClick() {
    ChooseSoundFile(BounceSoundFile, BounceSoundFileKnown, BounceSound);
}

void TFormMain::BitBtn_EndFileClick() {
    ChooseSoundFile(EndSoundFile, EndSoundFileKnown, EndSound);
}

// Keeps the flag in step with the box, because choosing a file and closing the window play their
// cues by the flag.
void TFormMain::CheckBoxStartSoundClick() {
    StartSound = CheckBoxStartSound->Checked();
}

void TFormMain::CheckBoxBounceSoundClick() {
    BounceSound = CheckBoxBounceSound->Checked();
}

void TFormMain::CheckBoxEndSoundClick() {
    EndSound = CheckBoxEndSound->Checked();
}

void TFormMain::ChooseSoundFile(TSoundFileBuffer& buffer, bool& known, bool flag) {
    const std::string cut = DialogFileName(buffer);
    const QString name = QString::fromLocal8Bit(cut);
    OpenDialogVorbel->FileName = name;
    std::string directory = InitialDirectoryOf(cut);
    if (directory.empty()) // a bare name: open where it is found, on the file that plays
        directory = InitialDirectoryOf(ResolveSoundFile(cut));
    OpenDialogVorbel->InitialDir = QString::fromLocal8Bit(directory);
    // Compared with case, since "A.wav" and "a.wav" can be two different files here. A name
    // already listed is not added twice.
    if (!OpenDialogVorbel->HistoryList.contains(name, Qt::CaseSensitive))
        OpenDialogVorbel->HistoryList.append(name);
    // A cancelled dialog leaves the buffer and `known` as they were, so a later save is not
    // affected.
    if (!OpenDialogVorbel->Execute())
        return;
    CopyToBuffer(buffer, OpenDialogVorbel->FileName.toLocal8Bit());
    known = true;
    PlayCue(buffer, flag);
}

// ---- Animation

void TFormMain::Timer1Timer() {
    if (!Timer1->Enabled())
        return; // a tick queued before the timer was stopped
    // Stopped for the length of the tick, so that no new tick falls due while the frames are being
    // changed.
    Timer1->SetEnabled(false);
    // A canvas handle is not a window, so the lock is always refused: the tick's work runs
    // only in that refusal's branch, and the release after it finds nothing locked.
    if (!LockWindowUpdate(FormMain->CanvasHandle())) {
        const TCycleStep step = CycleStepFor(FrameStep);
        // A hideAll step leaves no frame visible for this tick; other steps swap one frame for
        // another.
        if (step.hideAll) {
            HideAllFrames();
        } else {
            Frame(step.hide)->SetVisible(false);
            Frame(step.show)->SetVisible(true);
        }
        FrameStep = step.next;
        // The bounds are checked before the move, so a velocity changed at an edge already applies
        // to this tick.
        CheckBounds();
        // From a top of 40, a VelocityY of -6 leads to 34. Hidden frames move too, so the one
        // shown next is already in place.
        MoveAllFrames(
            RangeChecked<int16_t>(AddChecked<int32_t>(ImageSkelbinSides->Top(), VelocityY)),
            RangeChecked<int16_t>(AddChecked<int32_t>(ImageSkelbinSides->Left(), VelocityX)));
        LockWindowUpdate({});
    }
    Timer1->SetEnabled(true);
}

int16_t TFormMain::RandomVelocity() {
    return DrawVelocity(Speed, Random);
}

void TFormMain::CheckBounds() {
    const auto draw = [this] { return RandomVelocity(); };
    if (FitOnMonitors(SpriteAreaNow(), SpriteSizeNow(), SpritePlaceNow(), VelocityY, VelocityX,
                      Speed, draw))
        PlayCue(BounceSoundFile, BounceSound);
}

void TFormMain::HideAllFrames() {
    for (TSpriteFrame frame : kHideAllOrder)
        Frame(frame)->SetVisible(false);
}

// Gives every frame the same position, which is why ImageSkelbinSides can stand for all of them
// wherever a position or size is read.
void TFormMain::MoveAllFrames(int16_t top, int16_t left) {
    for (TSpriteFrame frame : kMoveAllOrder) {
        Frame(frame)->SetTop(top);
        Frame(frame)->SetLeft(left);
    }
}

// ---- Settings and sound

void TFormMain::PlayCue(const char* file, bool flag) {
    ::PlayCue(file, flag);
}

// Asks for the settings path itself, as ReadYesNo does, so WriteSettings relies on getting the
// same path here as in its own `file`.
bool TFormMain::WriteYesNo(bool flag, const char* key) {
    return settings::WriteYesNo(SettingsFilePath(), flag, key);
}
