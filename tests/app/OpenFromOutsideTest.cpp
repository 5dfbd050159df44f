/*
 * Hands the main window a video from outside, by a direct call or by simulated drag events, and
 * checks what reaches the scripted player, the session and the message boxes. The data functions
 * pick the way in, so one test body serves both. An open may finish only after the event loop has
 * turned, so the tests wait for the player's call or the message before they compare state. The
 * last test builds its own window, because it needs the moment before a player exists.
 */
#include "AppFixture.h"
#include "platform/GlobalHotkeys.h"
#include "support/MessageBoxCatcher.h"
#include "document/FilePath.h"
#include "document/Timecode.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

namespace {

enum class Way { Given, Dropped };

// A drop as the desktop delivers it: the drag enters, then the files land.
bool Drop(QWidget* window, const QUrl& url)
{
    // The events hold only a pointer to the mime data. sendEvent delivers before it returns, so a
    // local object lives long enough.
    QMimeData mime;
    mime.setUrls({url});
    const QPoint inside = window->rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

// Creates the file or empties an existing one; the destructor flushes and closes it. A failed
// QVERIFY leaves this helper only, and the calling test runs on.
void Touch(const QString& path, const QByteArray& bytes = {})
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The macro specialises a Qt template, so it stands outside the unnamed namespace and ahead of the
// data columns that carry Way.
Q_DECLARE_METATYPE(Way)

class OpenFromOutsideTest : public QObject {
    Q_OBJECT

private slots:
    void videoOpensAsTheOpenButtonOpensIt_data();
    void videoOpensAsTheOpenButtonOpensIt();
    void missingPathOrFolderIsSaidAndChangesNothing_data();
    void missingPathOrFolderIsSaidAndChangesNothing();
    void aNameThatIsNotUtf8Opens_data();
    void aNameThatIsNotUtf8Opens();
    void keysBeforeThePlayerIsReadyAreKept();
};

void OpenFromOutsideTest::videoOpensAsTheOpenButtonOpensIt_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("subtitleFileBeside");
    QTest::addColumn<bool>("anotherOpenBefore");
    QTest::newRow("given") << Way::Given << false << false;
    QTest::newRow("dropped") << Way::Dropped << false << false;
    QTest::newRow("given, its subtitle file edited") << Way::Given << true << false;
    QTest::newRow("dropped while another is open") << Way::Dropped << true << true;
}

void OpenFromOutsideTest::videoOpensAsTheOpenButtonOpensIt()
{
    QFETCH(Way, way);
    QFETCH(bool, subtitleFileBeside);
    QFETCH(bool, anotherOpenBefore);
    AppFixture app;
    MessageBoxCatcher catcher(QMessageBox::Yes);
    if (anotherOpenBefore)
        app.open(QStringLiteral("first.mp4"));
    const QString video = app.videoPath(QStringLiteral("talk.mp4"));
    Touch(video);
    if (subtitleFileBeside)
        Touch(app.videoPath(QStringLiteral("talk.srt")), "1\r\n00:00:01:000 --> 00:00:02:000\r\nA\r\n\r\n");

    if (way == Way::Given)
        app.form->openVideoFromOutside(video);
    else
        QVERIFY(Drop(app.form.get(), QUrl::fromLocalFile(video)));

    // The full path is matched, so the earlier open of first.mp4 in the last row cannot pass for
    // this one.
    QTRY_VERIFY(app.player->calls.contains(QStringLiteral("open ") + video));
    QCOMPARE(app.session().state().subtitlePath, app.videoPath(QStringLiteral("talk.srt")));
    // The existing-file question was asked, and Yes loaded the file.
    QCOMPARE(catcher.texts.size(), subtitleFileBeside ? 1 : 0);
    QCOMPARE(app.session().document().isEmpty(), !subtitleFileBeside);
}

void OpenFromOutsideTest::missingPathOrFolderIsSaidAndChangesNothing_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("name");
    QTest::newRow("missing, given") << Way::Given << QStringLiteral("nowhere.mp4");
    QTest::newRow("missing, dropped") << Way::Dropped << QStringLiteral("nowhere.mp4");
    QTest::newRow("folder, given") << Way::Given << QStringLiteral("a-folder");
}

void OpenFromOutsideTest::missingPathOrFolderIsSaidAndChangesNothing()
{
    QFETCH(Way, way);
    QFETCH(QString, name);
    AppFixture app;
    // A video is open first so that there is a state to lose. The call list and the subtitle path
    // are copied before the bad path arrives.
    app.open(QStringLiteral("first.mp4"));
    const QStringList callsBefore = app.player->calls;
    const QString subtitlePath = app.session().state().subtitlePath;
    QVERIFY(QDir(app.videos.path()).mkpath(QStringLiteral("a-folder")));
    const QString path = app.videoPath(name);

    // Made after the first open, so the one expected text can only come from the bad path.
    MessageBoxCatcher catcher;
    if (way == Way::Given)
        app.form->openVideoFromOutside(path);
    else
        QVERIFY(Drop(app.form.get(), QUrl::fromLocalFile(path)));
    QTRY_COMPARE(catcher.texts.size(), 1);
    QVERIFY2(catcher.texts.first().contains(QDir::toNativeSeparators(path)), qPrintable(catcher.texts.first()));
    QCOMPARE(app.player->calls, callsBefore);
    QCOMPARE(app.session().state().subtitlePath, subtitlePath);

    // Still usable: the next video opens.
    app.open(QStringLiteral("second.mp4"));
    QCOMPARE(app.session().state().subtitlePath, app.videoPath(QStringLiteral("second.srt")));
}

void OpenFromOutsideTest::aNameThatIsNotUtf8Opens_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("given") << Way::Given;
    QTest::newRow("dropped") << Way::Dropped;
}

// A name is bytes: the video, its subtitle file and what is saved to it
// keep the name's own bytes, never another name read the same.
void OpenFromOutsideTest::aNameThatIsNotUtf8Opens()
{
    QFETCH(Way, way);
    AppFixture app;
    const QByteArray folder = QFile::encodeName(app.videos.path());
    // Uses fopen with the raw bytes, since a QString name could be encoded to other bytes on its
    // way to disk. AutoCloseHandle makes QFile close the handle it is given.
    const auto make = [&folder](const QByteArray& name, const QByteArray& bytes) {
        QFile file;
        QVERIFY(file.open(::fopen((folder + '/' + name).constData(), "w"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        file.write(bytes);
    };
    // A lone 0xE9 before a dot is not valid UTF-8. The dot also ends the hex escape, which a hex
    // digit in its place would extend.
    make("caf\xe9.mp4", {});
    make("caf\xe9.srt", "1\r\n00:00:01:000 --> 00:00:02:000\r\nA\r\n\r\n");
    const QString video = DecodedPath(folder + "/caf\xe9.mp4");

    MessageBoxCatcher catcher(QMessageBox::Yes);
    // The dropped URL is built from the bytes and ends in caf%E9.mp4, with the slashes left alone.
    // fromLocalFile would encode the decoded string instead.
    if (way == Way::Given)
        app.form->openVideoFromOutside(video);
    else
        QVERIFY(Drop(app.form.get(), QUrl(QString::fromLatin1("file://" + (folder + "/caf\xe9.mp4").toPercentEncoding("/")))));
    QTRY_VERIFY(app.player->calls.contains(QStringLiteral("open ") + video));
    QCOMPARE(catcher.texts.size(), 1);
    QVERIFY(!app.session().document().isEmpty());
    // No event loop turns between this edit and the checks below, so the text must be on disk when
    // the call returns.
    app.session().document().replaceText(QStringLiteral("1\n00:00:01:000 --> 00:00:02:000\nB\n"));

    // readdir gives names as bytes, in no set order, hence the sort. A save under another spelling
    // of the name would show as a third entry.
    QByteArrayList names;
    DIR* dir = ::opendir(folder.constData());
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            names << QByteArray(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    QCOMPARE(names, (QByteArrayList{"caf\xe9.mp4", "caf\xe9.srt"}));
    QFile srt;
    QVERIFY(srt.open(::fopen((folder + "/caf\xe9.srt").constData(), "r"), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(srt.readAll().replace("\r\n", "\n"), QByteArray("1\n00:00:01:000 --> 00:00:02:000\nB\n"));
    for (const QByteArray& name : names)
        QCOMPARE(std::remove((folder + '/' + name).constData()), 0);
}

// The window shows before the player is made; what the user does in that
// moment happens once the player is there, in order.
void OpenFromOutsideTest::keysBeforeThePlayerIsReadyAreKept()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QTemporaryDir videos;
    const QString video = videos.filePath(QStringLiteral("talk.mp4"));
    Touch(video);
    // Ownership leaves the factory with the returned unique_ptr; this pointer only watches, and
    // stays null until the factory has run.
    ScriptedPlayer* player = nullptr;
    MainWindow form([&player](QWidget*) {
        auto scripted = std::make_unique<ScriptedPlayer>();
        player = scripted.get();
        return scripted;
    }, PlayerStart::AfterShown);
    form.show();
    QVERIFY(!form.session().player());

    form.openVideoFromOutside(video);
    form.handleHotkey(Hotkey::MarkStart);
    form.handleHotkey(Hotkey::EditMode);
    QTRY_VERIFY(player);
    // The open must be the player's first call, so that the kept start mark falls on this video.
    QCOMPARE(player->calls.first(), QStringLiteral("open ") + video);
    QCOMPARE(form.session().state().startText, FirstStartText);
    QVERIFY(form.session().state().documentShown);
}

QTEST_MAIN(OpenFromOutsideTest)
#include "OpenFromOutsideTest.moc"
