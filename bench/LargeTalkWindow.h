#pragma once

#include "../tests/e2e/E2eApp.h"
#include "../tests/support/MessageBoxCatcher.h"
#include "BenchTools.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <utility>

// talk.srt of 200,000 cues (23 MB) beside the app's talk.mp4; its size.
inline qint64 WriteLargeTalk(E2eApp& app)
{
    QByteArray big;
    const QByteArray block = TalkCues(2000);
    for (int i = 0; i < 100; ++i)
        big += block;
    WriteBytes(app.videos.filePath(QStringLiteral("talk.srt")), big);
    return std::exchange(big, {}).size();
}

// Opens talk.mp4, answering Yes to editing its subtitle file; `sinceYes`
// starts at the answer. False when the document did not show.
inline bool OpenWithYes(E2eApp& app, QElapsedTimer& sinceYes)
{
    {
        MessageBoxCatcher yes(QMessageBox::Yes);
        yes.beforeAnswer = [&sinceYes] { sinceYes.start(); };
        app.form->openVideoFile(app.videos.filePath(QStringLiteral("talk.mp4")));
    }
    DocumentView* view = app.documentView();
    return WaitFor([view] { return view->isVisible(); });
}

// A key typed at the end of the document; true once the file of `size` bytes holds it.
inline bool TypeAtTheEnd(E2eApp& app, qint64 size)
{
    DocumentView* view = app.documentView();
    view->setCaret(view->text()->size());
    QTest::keyClick(view, Qt::Key_A);
    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    return WaitFor([&] { return QFileInfo(srt).size() == size + 1; }, 30000);
}
