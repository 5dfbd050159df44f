/*
 * Checks how RunReported turns an exception leaving a handler into a message box, and what happens
 * when more failures come while a box is open. MessageBoxCatcher answers the boxes and records
 * their texts, while ShownBoxes notes their state at the moment they appear. Through its onShow
 * hook a test can fail again from inside the first box, which is how the nested cases are made.
 * RunReported returns only after the boxes have been dealt with, unless it is called while one is
 * already open.
 */
#include "platform/ErrorReport.h"
#include "support/MessageBoxCatcher.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// Sees each message box as it is shown, before the catcher answers it.
class ShownBoxes : public QObject {
public:
    // Installed on the application, the filter sees events of every widget, so boxes made inside
    // RunReported need not be known here.
    ShownBoxes() { qApp->installEventFilter(this); }

    // The lists grow together: the same index in each belongs to the same showing of a box.
    QStringList titles;
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    QList<bool> modal;
    // How many boxes were open when each was shown, itself included.
    QList<int> openBoxes;
    // Called after the lists are filled, so a hook can tell from their size which box is being
    // shown. May be left empty.
    std::function<void()> onShow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            titles << box->windowTitle();
            texts << box->text();
            icons << box->icon();
            modal << box->isModal();
            openBoxes << openMessageBoxes();
            if (onShow)
                onShow();
        }
        // Passes the event on; returning true would keep the box from handling its own show event.
        return false;
    }

private:
    // A box with a parent is still a top-level widget, so it is counted as well.
    static int openMessageBoxes()
    {
        const auto widgets = QApplication::topLevelWidgets();
        return static_cast<int>(std::count_if(widgets.begin(), widgets.end(), [](QWidget* widget) {
            return qobject_cast<QMessageBox*>(widget) && widget->isVisible();
        }));
    }
};

}

class ErrorReportTest : public QObject {
    Q_OBJECT

private slots:
    void failureIsShownAndEndsTheHandler_data()
    {
        // The row carries the failure as a function, so one test body serves whatever type is
        // thrown.
        QTest::addColumn<std::function<void()>>("fail");
        QTest::addColumn<QString>("text");
        QTest::newRow("runtime_error") << std::function<void()>([] { throw std::runtime_error("写入失败：磁盘已满"); })
                                       << QStringLiteral("写入失败：磁盘已满");
        QTest::newRow("logic_error") << std::function<void()>([] { throw std::logic_error("bad state"); })
                                     << QStringLiteral("bad state");
        // An int has no what() to show, so a fixed text stands in its place.
        QTest::newRow("not an exception") << std::function<void()>([] { throw 42; })
                                          << QStringLiteral("未知错误");
    }

    void failureIsShownAndEndsTheHandler()
    {
        QFETCH(std::function<void()>, fail);
        QFETCH(QString, text);
        QWidget parent;
        MessageBoxCatcher catcher;
        ShownBoxes shown;
        bool ranOn = false;

        // The exception leaves the lambda at fail(), so ranOn stays false. The box has been
        // answered by the time the call returns, and the checks need no waiting.
        RunReported(&parent, [&] {
            fail();
            ranOn = true;
        });

        QVERIFY(!ranOn);
        QCOMPARE(catcher.texts, QStringList{text});
        QCOMPARE(shown.titles, QStringList{"Cuemint"});
        QCOMPARE(shown.icons, QList{QMessageBox::Critical});
        QCOMPARE(shown.modal, QList{true});
    }

    void handlerWithoutFailureShowsNothing()
    {
        MessageBoxCatcher catcher;
        ShownBoxes shown;
        bool ran = false;

        // A null parent is accepted.
        RunReported(nullptr, [&] { ran = true; });

        QVERIFY(ran);
        QVERIFY(catcher.texts.isEmpty());
        QVERIFY(shown.titles.isEmpty());
    }

    void failuresWhileABoxIsOpenAreShownAfterIt_data()
    {
        QTest::addColumn<QStringList>("whileOpen");
        QTest::addColumn<QStringList>("shownTexts");

        QTest::newRow("two others") << QStringList{"second", "third"} << QStringList{"first", "second", "third"};
        // One showing and two repeats make 3. The open box takes the count into its text instead
        // of a second box following it.
        QTest::newRow("the shown one again")
            << QStringList{"first", "first"} << QStringList{"first\n\n（此错误共出现 3 次）"};
        // The repeated text keeps its place in the queue, ahead of "third", and only its count
        // goes up to 2.
        QTest::newRow("a waiting one again")
            << QStringList{"second", "third", "second"}
            << QStringList{"first", "second\n\n（此错误共出现 2 次）", "third"};
    }

    void failuresWhileABoxIsOpenAreShownAfterIt()
    {
        QFETCH(QStringList, whileOpen);
        QFETCH(QStringList, shownTexts);
        MessageBoxCatcher catcher;
        ShownBoxes shown;
        int nestedRanOn = 0;
        int nestedReturned = 0;
        // Fails while the first box is being shown, before anyone can answer it.
        shown.onShow = [&] {
            // The lists already hold the box being shown, so a size of 1 means the first. Without
            // this check each later box would raise the failures again.
            if (shown.titles.size() != 1)
                return;
            for (const QString& text : whileOpen) {
                RunReported(nullptr, [&] {
                    throw std::runtime_error(text.toStdString());
                    ++nestedRanOn;
                });
                // Counted while the first box is still open: a nested call queues its failure and
                // returns instead of waiting for its own box.
                ++nestedReturned;
            }
        };

        RunReported(nullptr, [] { throw std::runtime_error("first"); });

        QCOMPARE(nestedReturned, whileOpen.size());
        QCOMPARE(nestedRanOn, 0);
        QCOMPARE(catcher.texts, shownTexts);
        // One entry per expected text, each 1: the boxes came one after another, never stacked.
        QCOMPARE(shown.openBoxes, QList<int>(shownTexts.size(), 1));
    }

    // The first box goes with its parent; the one waiting behind it is still shown.
    void failuresOutliveTheirParent()
    {
        MessageBoxCatcher catcher;
        ShownBoxes shown;
        // A plain pointer, because the timer below deletes the widget while RunReported is still
        // running.
        auto* parent = new QWidget;
        shown.onShow = [&] {
            if (shown.texts.size() != 1)
                return;
            // Queued with the same parent, which no longer exists when this failure's turn comes.
            RunReported(parent, [] { throw std::runtime_error("second"); });
            // The delete waits for the event loop the open box runs; done here it would destroy
            // the box in the middle of its own show event.
            QTimer::singleShot(0, [parent] { delete parent; });
        };

        RunReported(parent, [] { throw std::runtime_error("first"); });

        QCOMPARE(shown.texts, (QStringList{"first", "second"}));
        // The first box was destroyed before it could be answered, so the catcher has only the
        // second.
        QCOMPARE(catcher.texts, QStringList{"second"});
    }

    // The two failures do not overlap, so each gets a box and nothing carries over from the first.
    void nextFailureAfterTheBoxClosedIsShown()
    {
        MessageBoxCatcher catcher;

        RunReported(nullptr, [] { throw std::runtime_error("first"); });
        RunReported(nullptr, [] { throw std::runtime_error("second"); });

        QCOMPARE(catcher.texts, (QStringList{"first", "second"}));
    }
};

QTEST_MAIN(ErrorReportTest)
#include "ErrorReportTest.moc"
