#pragma once
// The one main window: the configuration dialog, and in the saver mode the full-screen
// surface. The program-wide state lives in this unit, not in the window object.

#include "Controls.h"
#include "Form.h"
#include "Image.h"
#include "Label.h"
#include "OpenDialog.h"
#include "Timer.h"

#include "MonitorBounds.h"
#include "RotationCycle.h"
#include "Settings.h"

#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using TSoundFileBuffer = settings::SoundFileBuffer;

namespace Unit1 {

// All the program-wide state, each value as it is at program start. A new variable goes here
// (with a name below), so that resetting the state cannot miss it.
struct TProgramState {
    // Settings.
    int16_t Speed = 0;
    bool StartSound = false;
    bool BounceSound = false;
    bool EndSound = false;
    TSoundFileBuffer StartSoundFile = {};
    TSoundFileBuffer BounceSoundFile = {};
    TSoundFileBuffer EndSoundFile = {};
    // Whether each buffer holds a name that was read from the settings or chosen; one that
    // holds neither (start-up stopped before the reads) is not written back over the stored one.
    bool StartSoundFileKnown = false;
    bool BounceSoundFileKnown = false;
    bool EndSoundFileKnown = false;

    // Sprite.
    uint16_t FrameStep = 0;
    int32_t VelocityY = 0;
    int32_t VelocityX = 0;

    // Mouse tracking.
    bool FirstMouseMove = false;
    int16_t LastMouseX = 0;
    int16_t LastMouseY = 0;
};

inline TProgramState ProgramState;

// The names the code uses for the state.
inline int16_t& Speed = ProgramState.Speed;
inline bool& StartSound = ProgramState.StartSound;
inline bool& BounceSound = ProgramState.BounceSound;
inline bool& EndSound = ProgramState.EndSound;
inline TSoundFileBuffer& StartSoundFile = ProgramState.StartSoundFile;
inline TSoundFileBuffer& BounceSoundFile = ProgramState.BounceSoundFile;
inline TSoundFileBuffer& EndSoundFile = ProgramState.EndSoundFile;
inline bool& StartSoundFileKnown = ProgramState.StartSoundFileKnown;
inline bool& BounceSoundFileKnown = ProgramState.BounceSoundFileKnown;
inline bool& EndSoundFileKnown = ProgramState.EndSoundFileKnown;
inline uint16_t& FrameStep = ProgramState.FrameStep;
inline int32_t& VelocityY = ProgramState.VelocityY;
inline int32_t& VelocityX = ProgramState.VelocityX;
inline bool& FirstMouseMove = ProgramState.FirstMouseMove;
inline int16_t& LastMouseX = ProgramState.LastMouseX;
inline int16_t& LastMouseY = ProgramState.LastMouseY;

// Everything back to its state at program start.
inline void ResetProgramState() {
    ProgramState = TProgramState{};
}

} // namespace Unit1

class TFormMain : public TForm {
public:
    TFormMain();

    TButton* ButtonClose;
    TTimer* Timer1;
    TImage* ImageSkelbinSides;
    TMemo* MemoAbout;
    TImage* ImageSkelbinFront;
    TImage* ImageVantu;
    TImage* ImageSkelbinCorner;
    TImage* ImageSkelbinLeft;
    TImage* ImageSkelbinRight;
    TCheckBox* CheckBoxBounceSound;
    TImage* ImageSkelbin34;
    TImage* ImageSkelbin14;
    TImage* ImageSkelbinFront5;
    TImage* ImageSkelbinFront6;
    TImage* ImageSkelbinFront7;
    TImage* ImageSkelbinFront8;
    TScrollBar* ScrollBarSpeed;
    TLabel* LabelSlow;
    TLabel* LabelFast;
    TBitBtn* BitBtn_BounceFile;
    TOpenDialog* OpenDialogVorbel;
    TCheckBox* CheckBoxStartSound;
    TCheckBox* CheckBoxEndSound;
    TBitBtn* BitBtn_EndFile;
    TBitBtn* BitBtn_StartFile;
    TLabel* LabelSpeed;

    void FormCreate();
    void FormClose();
    void FormMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TShiftState Shift, int X, int Y);
    void FormKeyDown(int Key, TShiftState Shift);
    void ButtonCloseClick();
    void BitBtn_StartFileClick();
    void BitBtn_BounceFileClick();
    void BitBtn_EndFileClick();
    void CheckBoxStartSoundClick();
    void CheckBoxBounceSoundClick();
    void CheckBoxEndSoundClick();
    void Timer1Timer();

    // The eleven sprite pictures, by the frame each shows: the one list every walk over the
    // frames uses.
    std::array<TImage*, kSpriteFrameCount> Frames{};
    // The picture that shows `frame`.
    TImage* Frame(TSpriteFrame frame) { return Frames[static_cast<size_t>(frame)]; }

private:
    // The monitors the surface last reported and the area's size then, and what of them bounds
    // the sprite: worked out again only when either changes, not at every tick.
    std::vector<QRect> MonitorsSeen;
    QSize AreaSeen;
    std::vector<TScreenRect> SpriteMonitors;

    int16_t RandomVelocity();
    void CheckBounds();
    void HideAllFrames();
    void MoveAllFrames(int16_t top, int16_t left);
    void PlayCue(const char* file, bool flag);
    [[nodiscard]] bool WriteYesNo(bool flag, const char* key);
    [[nodiscard]] bool WriteSettings(const std::string& file);
    void ChooseSoundFile(TSoundFileBuffer& buffer, bool& known, bool flag);

    void CreateComponents();
    void StartPlacement();
    void PrepareSaver();
    void ShowInHostWindow(quintptr host);
    void FitSpriteToHost();
    void KeepSpriteOnMonitors();
    TSpriteArea SpriteAreaNow();
    TSpriteSize SpriteSizeNow() const;
    TSpritePlace SpritePlaceNow() const;
};

extern TFormMain* FormMain;
