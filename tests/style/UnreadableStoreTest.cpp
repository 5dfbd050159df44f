/*
 * Checks what happens to a settings file that cannot be read as one: MoveUnreadableStoreAside
 * renames it, returns a message for the user, and later reads give the defaults. A link to a
 * proper store has to be left alone. The tests build such files in a temporary config folder that
 * is emptied before each row, and run the move under a time limit, since opening a FIFO could
 * block for ever.
 */
#include "style/Preferences.h"
#include "style/StyleSettingsStore.h"
#include "style/UnreadableStore.h"

#include "NonRegularStoreFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(Preferences)

// Settings files that are no plain settings, in the real store of a
// temporary config folder.
class UnreadableStoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }

    void init() { QDir(storeFolder()).removeRecursively(); }

    void nonRegularFilesAreMovedAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");

        // The expected reason says "it is not a regular file"; a file that is too large is told by
        // its 1 MB limit instead.
        QTest::newRow("fifo") << NonRegularStore::Fifo << QStringLiteral("它不是普通文件");
        QTest::newRow("link to fifo") << NonRegularStore::LinkToFifo << QStringLiteral("它不是普通文件");
        QTest::newRow("link to /dev/zero") << NonRegularStore::LinkToZero << QStringLiteral("它不是普通文件");
        QTest::newRow("too large") << NonRegularStore::TooLarge << QStringLiteral("1 MB");
    }

    // Moved aside as it is (a link stays a link), said once, and the
    // defaults take its place.
    void nonRegularFilesAreMovedAside()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString store = StyleStore::StorePath();
        QVERIFY(NonRegularStore::Make(kind, storeFolder() + QStringLiteral("/targets")));
        // Noted before the move, as nothing is left at this path afterwards.
        const bool link = QFileInfo(store).isSymLink();

        std::optional<QString> message;
        QVERIFY(NonRegularStore::FinishesInTime([&message] { message = MoveUnreadableStoreAside(); }, store));

        QVERIFY(message);
        QVERIFY2(message->contains(reason), qPrintable(*message));
        // exists() follows links and is false for a dangling one, so isSymLink has to confirm that
        // the link itself is gone.
        QVERIFY(!QFileInfo(store).exists() && !QFileInfo(store).isSymLink());
        // Without QDir::System the listing would leave out FIFOs and broken links.
        const QStringList aside = QDir(storeFolder()).entryList({QStringLiteral("Cuemint.ini.unreadable-*")}, QDir::Files | QDir::System);
        QCOMPARE(aside.size(), 1);
        QVERIFY2(message->contains(aside.first()), qPrintable(*message));
        QCOMPARE(QFileInfo(QDir(storeFolder()).filePath(aside.first())).isSymLink(), link);
        // With the file out of the way, a second call has nothing to report.
        QCOMPARE(MoveUnreadableStoreAside(), std::nullopt);
        // The missing store reads as default preferences, without an error.
        QCOMPARE(ReadPreferences(), Preferences());
    }

    void linkToReadableStoreStays()
    {
        const QString store = StyleStore::StorePath();
        QVERIFY(NonRegularStore::Make(NonRegularStore::LinkToStore, storeFolder() + QStringLiteral("/targets")));

        // No message means nothing was moved; the link and the value behind it are checked next.
        QCOMPARE(MoveUnreadableStoreAside(), std::nullopt);
        QVERIFY(QFileInfo(store).isSymLink());
        QCOMPARE(ReadStyleValue(StyleStore::FontName), QStringLiteral("Kept"));
    }

private:
    QString storeFolder() const { return config_.path() + QStringLiteral("/Cuemint"); }

    QTemporaryDir config_;
};

QTEST_GUILESS_MAIN(UnreadableStoreTest)
#include "UnreadableStoreTest.moc"
