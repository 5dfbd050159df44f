#include "platform/ErrorReport.h"
#include "support/MessageBoxCatcher.h"

#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <functional>
#include <stdexcept>

namespace {

// Sees each message box as it is shown, before the catcher answers it.
class ShownBoxes : public QObject {
public:
    ShownBoxes() { qApp->installEventFilter(this); }

    QStringList titles;
    QList<QMessageBox::Icon> icons;
    QList<bool> modal;
    std::function<void()> onShow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            titles << box->windowTitle();
            icons << box->icon();
            modal << box->isModal();
            if (onShow)
                onShow();
        }
        return false;
    }
};

}

class ErrorReportTest : public QObject {
    Q_OBJECT

private slots:
    void failureIsShownAndEndsTheHandler_data()
    {
        QTest::addColumn<std::function<void()>>("fail");
        QTest::addColumn<QString>("text");
        QTest::newRow("runtime_error") << std::function<void()>([] { throw std::runtime_error("写入失败：磁盘已满"); })
                                       << QStringLiteral("写入失败：磁盘已满");
        QTest::newRow("logic_error") << std::function<void()>([] { throw std::logic_error("bad state"); })
                                     << QStringLiteral("bad state");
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

        RunReported(nullptr, [&] { ran = true; });

        QVERIFY(ran);
        QVERIFY(catcher.texts.isEmpty());
        QVERIFY(shown.titles.isEmpty());
    }

    void failureWhileABoxIsOpenIsNotStacked()
    {
        MessageBoxCatcher catcher;
        ShownBoxes shown;
        bool nestedRanOn = false;
        bool nestedReturned = false;
        // Fails while the first box is being shown, before anyone can answer it.
        shown.onShow = [&] {
            if (nestedReturned)
                return;
            RunReported(nullptr, [&] {
                throw std::runtime_error("second");
                nestedRanOn = true;
            });
            nestedReturned = true;
        };

        RunReported(nullptr, [] { throw std::runtime_error("first"); });

        QVERIFY(nestedReturned);
        QVERIFY(!nestedRanOn);
        QCOMPARE(catcher.texts, QStringList{"first"});
    }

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
