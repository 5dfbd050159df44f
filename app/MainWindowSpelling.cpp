/*
 * Wires spell checking into the window. One Spelling object serves both the document view and the
 * entry line, and what it reports goes to the status line. The dictionary is picked again at each
 * change of the preferences.
 */
#include "app/MainWindow.h"
#include "ui_MainWindow.h"

#include "app/DocumentSpelling.h"
#include "app/EntrySpelling.h"
#include "capture/CaptureSession.h"
#include "spelling/Dictionaries.h"
#include "spelling/PersonalWords.h"
#include "spelling/Spelling.h"

void MainWindow::connectSpelling()
{
    spelling_ = new Spelling(PersonalWordsPath(), this);
    new DocumentSpelling(ui->documentView, session_->cueIndexer(), *spelling_);
    new EntrySpelling(ui->lineEntry, *spelling_);
    connect(spelling_, &Spelling::wordNotKept, this, &MainWindow::showStatus);
    connect(spelling_, &Spelling::notLoaded, this,
            [this](const QString& name) { showStatus(tr("拼写词典 %1 无法读取，拼写检查已关闭").arg(name)); });
    connect(session_.get(), &CaptureSession::preferencesChanged, this, &MainWindow::useChosenDictionary);
    // Called by hand for the first pick, and after the connections, so that a dictionary that
    // fails to load is already reported.
    useChosenDictionary();
}

void MainWindow::useChosenDictionary()
{
    spelling_->use(ChosenDictionary(session_->preferences().spellLanguage, InstalledDictionaries()));
}
