// The configuration dialog: choosing the cues' files and "Save && Close".

#include "ExecutableDirectory.h"
#include "FormFixture.h"

#include "OpenDialog.h"
#include "SoundFileLookup.h"

#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

using namespace Unit1;

namespace {

// What the file chooser was handed, and the answer the "user" gives.
struct ChooserSeen {
    QString fileName;
    QString directory;
    QStringList filters;
    QStringList history;
    bool existingFileOnly = false;
    // Both flags start at the opposite of what the tests expect, so a record that was never filled
    // in cannot pass for a right one.
    bool native = true;
};

// Clicks on the form's buttons open choosers that no user sees: Answer installs a runner which
// notes each chooser in seen_ and replies at once. The notes pile up in click order for the whole
// test, so seen_[1] is the second chooser.
class DialogTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        soundDir_ = configDir_ + "/sounds";
        std::filesystem::create_directories(soundDir_);
    }

    std::string MakeWave(const std::string& name) {
        const std::string path = soundDir_ + "/" + name;
        // The unnamed stream closes at the end of this statement, so the file is complete on disk
        // when its path is returned. Four letters are enough, as the tests compare recorded calls
        // and not sound.
        std::ofstream(path) << "RIFF";
        return path;
    }

    // The next chooser confirms `answer`, or is cancelled when it is empty.
    void Answer(std::optional<std::string> answer) {
        // The runner stays in force for each later chooser until Answer is called again, so one
        // answer can serve several clicks. emplace destroys the earlier replacement before it
        // builds the new one.
        runner_.emplace(TOpenDialog::RunnerHook, [this, answer](QFileDialog& dialog) {
            ChooserSeen s;
            // Read before selectFile below changes it, so this is the name the chooser was opened
            // with. fileNameEdit is the object name Qt's own dialog gives its name box.
            s.fileName = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            s.directory = dialog.directory().absolutePath();
            s.filters = dialog.nameFilters();
            s.existingFileOnly = dialog.fileMode() == QFileDialog::ExistingFile;
            s.native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
            // Without a completer the history stays empty, which a test can tell from a filled
            // one.
            if (auto* c = dialog.findChild<QCompleter*>(QStringLiteral("historyCompleter")))
                for (int i = 0; i < c->model()->rowCount(); ++i)
                    s.history << c->model()->index(i, 0).data().toString();
            // Noted before the answer is looked at, so cancelled choosers count in seen_ too.
            seen_.push_back(s);
            if (!answer)
                return static_cast<int>(QDialog::Rejected);
            dialog.selectFile(QString::fromStdString(*answer));
            return static_cast<int>(QDialog::Accepted);
        });
    }

    std::string soundDir_;
    std::vector<ChooserSeen> seen_;
    // Declared last and so destroyed first: the runner holds `this` and writes to seen_, which
    // must outlive it.
    std::optional<THook<TOpenDialog::Runner>::Replacement> runner_;
};

// The process's working directory changed for as long as this lives.
class WorkingDirectory {
public:
    // The old directory is saved before the change; if the change throws, no destructor runs and
    // none is needed, since nothing has moved.
    explicit WorkingDirectory(const std::string& directory)
        : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    // Runs on an early return from a failed ASSERT as well, so later tests in the process do not
    // inherit the directory.
    ~WorkingDirectory() { std::filesystem::current_path(saved_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path saved_;
};

TEST_F(DialogTest, AConfirmedFileReplacesTheBufferAndIsPreviewedIfTheCueIsOn) {
    WriteSettings({SectionLine(), "Bounce Sound=yes"});
    Start({"/c"});
    const std::string chosen = MakeWave("boing.wav");
    Answer(chosen);
    FormMain->BitBtn_BounceFile->click();
    EXPECT_STREQ(BounceSoundFile, chosen.c_str());
    ASSERT_EQ(sound_.Calls().size(), 1u);
    EXPECT_EQ(sound_.Calls()[0].file, chosen);
    // Equality, not a bit test: the preview is asked for with SND_ASYNC and no other flag.
    EXPECT_EQ(sound_.Calls()[0].flags, SND_ASYNC);

    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].fileName, QStringLiteral("vorbel.wav"));
    EXPECT_EQ(seen_[0].filters,
              (QStringList{QStringLiteral("Wave Files (*.wav)"), QStringLiteral("All Files (*)")}));
    EXPECT_TRUE(seen_[0].existingFileOnly);
    EXPECT_FALSE(seen_[0].native) << "Qt's own dialog, which takes the history list";
}

TEST_F(DialogTest, ChoosingForACueThatIsOffChangesTheBufferSilently) {
    Start({"/c"});
    const std::string chosen = MakeWave("quiet.wav");
    Answer(chosen);
    FormMain->BitBtn_StartFile->click();
    EXPECT_STREQ(StartSoundFile, chosen.c_str());
    EXPECT_TRUE(sound_.Calls().empty());
}

TEST_F(DialogTest, CancellingKeepsTheBufferButTheNameJoinsTheHistory) {
    Start({"/c"});
    Answer(std::nullopt);
    FormMain->BitBtn_EndFile->click();
    EXPECT_STREQ(EndSoundFile, "vorbel.wav");
    // What joins is the name the buffer held when the chooser opened, so even a cancelled choice
    // leaves one entry.
    EXPECT_EQ(FormMain->OpenDialogVorbel->HistoryList, QStringList{QStringLiteral("vorbel.wav")});
    EXPECT_TRUE(sound_.Calls().empty());
}

TEST_F(DialogTest, TheHistoryIsSharedExactAndAppendedOnce) {
    const std::string lower = MakeWave("a.wav");
    const std::string upper = MakeWave("A.WAV");
    Start({"/c"});
    Answer(lower);
    FormMain->BitBtn_StartFile->click();  // "vorbel.wav" joins
    FormMain->BitBtn_BounceFile->click(); // "vorbel.wav" again: already there
    FormMain->BitBtn_StartFile->click();  // now holds a.wav: joins
    // From here each click stores A.WAV, the last one in the start cue too. That does not touch
    // the history, which takes the name held before the choice.
    Answer(upper);
    FormMain->BitBtn_EndFile->click();   // "vorbel.wav": there
    FormMain->BitBtn_EndFile->click();   // A.WAV joins as a different entry
    FormMain->BitBtn_StartFile->click(); // a.wav: there
    const QStringList expected{QStringLiteral("vorbel.wav"), QString::fromStdString(lower),
                               QString::fromStdString(upper)};
    EXPECT_EQ(FormMain->OpenDialogVorbel->HistoryList, expected);
    ASSERT_EQ(seen_.size(), 6u);
    // The sixth click opens on a.wav, already listed, so the list it offers equals the final one:
    // three entries from six clicks.
    EXPECT_EQ(seen_.back().history, expected) << "offered in the file-name box";
}

TEST_F(DialogTest, TheInitialDirectoryIsTheDirectoryPartOfTheName) {
    const std::string chosen = MakeWave("x.wav");
    Start({"/c"});
    Answer(chosen);
    FormMain->BitBtn_StartFile->click();
    // The first click stored the full path; only this second one opens on it and shows it split
    // into directory and bare name.
    FormMain->BitBtn_StartFile->click();
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[1].directory.toStdString(), soundDir_);
    EXPECT_EQ(seen_[1].fileName.toStdString(), "x.wav");
}

// Where the chooser opens for a bare name: where the name is found, so that the file offered is
// the one that plays; the working directory when it is found nowhere else.
TEST_F(DialogTest, ABareNameOpensWhereItsSoundIsFound) {
    const std::string executableDir = ExecutableDirectory();
    ASSERT_TRUE(std::filesystem::is_regular_file(executableDir + "/vorbel.wav"))
        << "the build copies the cue sound beside the test";
    const std::string workDir = configDir_ + "/work";
    std::filesystem::create_directories(workDir);
    // Must follow create_directories, since changing to a directory that does not exist throws.
    const WorkingDirectory inWorkDir(workDir);
    struct Case {
        const char* label;
        const char* stored;
        bool inWorkingDirectory;
        std::string expectedDir;
    };
    const Case cases[] = {
        {"found beside the program only", "vorbel.wav", false, executableDir},
        {"found in the working directory first", "vorbel.wav", true, workDir},
        {"found nowhere", "nowhere.wav", false, workDir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string local = workDir + "/" + c.stored;
        // Each row sets the local file's presence itself, so the rows do not depend on their
        // order. Removing a file that is not there returns false and does not throw.
        if (c.inWorkingDirectory)
            std::ofstream(local) << "RIFF";
        else
            std::filesystem::remove(local);
        WriteSettings({SectionLine(), std::string("Start Sound File=") + c.stored});
        Start({"/c"});
        Answer(std::nullopt);
        FormMain->BitBtn_StartFile->click();
        ASSERT_FALSE(seen_.empty());
        EXPECT_EQ(seen_.back().directory.toStdString(), c.expectedDir);
        EXPECT_EQ(seen_.back().fileName.toStdString(), c.stored);
        // The next row needs a new form started on its own settings. The pointer is cleared
        // because it outlives the loop and would otherwise point at a deleted form.
        delete FormMain;
        FormMain = nullptr;
    }
}

TEST_F(DialogTest, ANameLongerThanTheChooserHoldsIsRefusedNotCut) {
    std::string deep = soundDir_;
    // Stops at 90 characters or more; with the 9 of "/long.wav" the full name has at least 99,
    // however short the configuration directory's path is.
    while (deep.size() < 90)
        deep += "/deeper";
    std::filesystem::create_directories(deep);
    const std::string chosen = deep + "/long.wav";
    std::ofstream(chosen) << "RIFF";
    // With the cue on, an accepted file would be previewed, so the silence checked below shows
    // that the refusal comes before the preview.
    WriteSettings({SectionLine(), "Start Sound=yes"});
    Start({"/c"});
    Answer(chosen);
    FormMain->BitBtn_StartFile->click();
    EXPECT_STREQ(StartSoundFile, "vorbel.wav");
    EXPECT_TRUE(sound_.Calls().empty());
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].icon, TApplication::TMessageIcon::Warning);
    EXPECT_TRUE(reports_[0].text.contains(QString::fromStdString(chosen)));
}

TEST_F(DialogTest, SaveAndCloseWritesWhatTheDialogShows) {
    WriteSettings({"; kept as it is", "[Other]", "x=1", "", SectionLine(), "Speed=100",
                   "End Sound=yes", "Start Sound File=/s/start.wav"});
    Start({"/c"});
    FormMain->ScrollBarSpeed->SetPosition(13); // a thumb dragged to an odd place
    FormMain->CheckBoxBounceSound->SetChecked(true);
    const std::string chosen = MakeWave("end.wav");
    Answer(chosen);
    FormMain->BitBtn_EndFile->click();
    FormMain->ButtonCloseClick();
    EXPECT_FALSE(FormMain->isVisible());
    // Keys already in the section keep their place and spelling, with Speed going from 100 to 13.
    // The four that were absent follow after them, and the lines outside the section come through
    // untouched.
    EXPECT_EQ(ReadSettings(), "; kept as it is\n[Other]\nx=1\n\n" + SectionLine() +
                                  "\n"
                                  "Speed=13\nEnd Sound=yes\nStart Sound File=/s/start.wav\n"
                                  "Start Sound=no\nBounce Sound=yes\nBounce Sound File=vorbel.wav\n"
                                  "End Sound File=" +
                                  chosen + "\n");
    // The end cue plays when the dialog closes.
    ASSERT_FALSE(sound_.Calls().empty());
    EXPECT_EQ(sound_.Calls().back().file, chosen);
}

TEST_F(DialogTest, SaveWithoutChangesWritesTheDefaultsThatWereRead) {
    Start({"/c"});
    FormMain->ButtonCloseClick();
    // With no settings written beforehand every key is new, so all seven appear in the writer's
    // own order and spelling: "speed" in lower case here, where the test above keeps the file's
    // "Speed".
    EXPECT_EQ(ReadSettings(), SectionLine() +
                                  "\nspeed=6\nStart Sound=no\n"
                                  "Bounce Sound=no\nEnd Sound=no\nStart Sound File=vorbel.wav\n"
                                  "Bounce Sound File=vorbel.wav\nEnd Sound File=vorbel.wav\n");
    // The end cue is off by default, so closing the dialog plays nothing.
    EXPECT_TRUE(sound_.Calls().empty());
}

} // namespace
