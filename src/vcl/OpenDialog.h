#pragma once
// The open-file dialog: Qt's own file dialog (so that the history list can be handed to
// it), with the file and its path required to exist. FileName changes only when the user
// confirms a file.

#include "Hook.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

class TOpenDialog : public QObject {
public:
    // What the dialog's file-name box can hold.
    static constexpr int kMaxFileNameLength = 79;

    explicit TOpenDialog(QWidget* owner);

    QString FileName;
    QString InitialDir;
    QString DefaultExt;
    QString Filter;          // "Description|pattern|Description|pattern"
    QStringList HistoryList; // offered in the file-name box; lives as long as the dialog

    // Runs the dialog modally; true when the user confirmed a file.
    bool Execute();

    // Runs the prepared dialog in place of the user, returning its result code.
    using Runner = std::function<int(QFileDialog& dialog)>;
    static THook<Runner> RunnerHook;

private:
    QWidget* owner_;
};

// "Wave Files|*.wav|All Files|*.*" as Qt's name filters: "Wave Files (*.wav)", "All Files (*)".
QStringList NameFiltersFrom(const QString& filter);
