/*
 * Builds a fresh Qt file dialog from the public fields on each Execute, runs it through the hook's
 * runner or its own modal loop, and stores the choice in FileName only once its length has been
 * checked. NameFiltersFrom puts the filter text into Qt's form. The history hangs on the dialog's
 * own line edit, which a native dialog would not offer.
 */
#include "OpenDialog.h"

#include "Application.h"

#include <QAction>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStyle>

THook<TOpenDialog::Runner> TOpenDialog::RunnerHook;

namespace {

// Qt's dialog names its file-name box; the history drops down from it.
void OfferHistory(QFileDialog& dialog, const QStringList& history) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit || history.isEmpty())
        return;
    // The dialog owns the completer, so both end together when Execute returns.
    auto* completer = new QCompleter(history, &dialog);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setObjectName(QStringLiteral("historyCompleter"));
    QAction* drop = edit->addAction(dialog.style()->standardIcon(QStyle::SP_ArrowDown),
                                    QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("historyDropDown"));
    drop->setToolTip(QObject::tr("Recent files"));
    QObject::connect(drop, &QAction::triggered, edit, [edit, completer] {
        // Tied by setWidget rather than QLineEdit::setCompleter, the completer does not open on
        // typing, and the connection below has to copy the picked entry into the box.
        completer->setWidget(edit);
        completer->setCompletionPrefix(QString());
        completer->complete();
    });
    QObject::connect(completer, qOverload<const QString&>(&QCompleter::activated), edit,
                     [edit](const QString& text) { edit->setText(text); });
}

void RefuseLongName(const QString& name) {
    Application->MessageBox(TApplication::TMessageIcon::Warning,
                            QObject::tr("The name of the chosen file is too long to keep:\n%1\n\n"
                                        "At most %2 characters fit. The sound stays as it was; "
                                        "choose a file with a shorter path.")
                                .arg(name)
                                .arg(TOpenDialog::kMaxFileNameLength));
}

} // namespace

QStringList NameFiltersFrom(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs, so a last description without a pattern is dropped and an empty
    // filter gives no entries. "Sounds|*.wav;*.au" becomes "Sounds (*.wav *.au)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*"); // every file, with or without a dot
        filters << QStringLiteral("%1 (%2)").arg(parts[i], pattern);
    }
    return filters;
}

TOpenDialog::TOpenDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TOpenDialog::Execute() {
    QFileDialog dialog(owner_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile); // the file and its path must exist
    dialog.setNameFilters(NameFiltersFrom(Filter));
    dialog.setDefaultSuffix(DefaultExt);
    dialog.setDirectory(InitialDir.isEmpty() ? QDir::currentPath() : InitialDir);
    dialog.selectFile(FileName);
    OfferHistory(dialog, HistoryList);

    const Runner& runner = RunnerHook.Get();
    const int result = runner ? runner(dialog) : dialog.exec();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString chosen = dialog.selectedFiles().constFirst();
    // The limit counts bytes in the local encoding: in UTF-8, 40 two-byte letters make 80 and are
    // refused, while 79 ASCII letters pass.
    if (chosen.toLocal8Bit().size() > kMaxFileNameLength) {
        RefuseLongName(chosen);
        return false;
    }
    FileName = chosen;
    return true;
}
