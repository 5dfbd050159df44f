#pragma once

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QApplication>
#include <QTimer>
#include <functional>
#include <QtTest>

// Real input on the test's X server: xdotool for keys and clicks, and another
// program's window to hold the focus.
namespace Desktop {

inline QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        qWarning() << program << arguments << "did not finish";
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

inline void Key(const QString& keys) { Run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}); }

inline void Type(const QString& text)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

inline void Focus(WId window)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
}

inline void Click(QWidget* widget, QPoint at)
{
    const QPoint global = widget->mapToGlobal(at);
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                                    QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")});
}

inline void Click(QWidget* widget) { Click(widget, widget->rect().center()); }

// xdotool commands that drag with the left button from `from` to `to` (global
// points) step by step, as a hand moves, holding `modifier` (e.g. "ctrl")
// while it moves when one is given.
inline QString DragCommands(QPoint from, QPoint to, const QString& modifier = {})
{
    QString commands = QStringLiteral("xdotool mousemove --sync %1 %2 mousedown 1; ").arg(from.x()).arg(from.y());
    if (!modifier.isEmpty())
        commands += QStringLiteral("xdotool keydown %1; ").arg(modifier);
    for (int step = 1; step <= 8; ++step) {
        const QPoint at = from + (to - from) * step / 8;
        commands += QStringLiteral("xdotool mousemove --sync %1 %2; sleep 0.05; ").arg(at.x()).arg(at.y());
    }
    commands += QStringLiteral("xdotool mouseup 1");
    if (!modifier.isEmpty())
        commands += QStringLiteral("; xdotool keyup %1").arg(modifier);
    return commands;
}

// Shell commands (xdotool) run beside the test, for input to a modal window:
// the test itself waits inside that window's event loop meanwhile.
class Script {
public:
    explicit Script(const QString& commands)
    {
        process_.start(QStringLiteral("bash"), {QStringLiteral("-c"), commands});
    }
    ~Script()
    {
        if (!process_.waitForFinished(20000))
            process_.kill();
    }
    bool finished() const { return process_.state() == QProcess::NotRunning; }

private:
    QProcess process_;
};

// Types `text` and Enter into the window titled `title` once it appears.
inline QString TypeIntoWindow(const QString& title, const QString& text)
{
    return QStringLiteral("w=$(xdotool search --sync --onlyvisible --name '^%1$' | head -1); "
                          "xdotool windowfocus --sync \"$w\"; sleep 0.3; "
                          "xdotool type --delay 20 '%2'; xdotool key Return")
        .arg(title, text);
}

// Runs the shell `keys` in the newest window titled `title` other than
// `except` once it shows, again while that window stays: under load the first
// keys can come before the window takes the focus, and the test would wait on
// it forever.
inline QString KeysInWindow(const QString& title, WId except, const QString& keys)
{
    return QStringLiteral("find() { xdotool search --onlyvisible --name '^%1$' | grep -vx %2 | tail -1; }; "
                          "for i in $(seq 1 200); do w=$(find); [ -n \"$w\" ] && break; sleep 0.05; done; "
                          "for attempt in 1 2 3 4 5; do "
                          "[ -n \"$w\" ] || break; "
                          "xdotool windowfocus --sync \"$w\"; sleep 0.3; %3; "
                          "for i in $(seq 1 60); do [ \"$(find)\" = \"$w\" ] || break 2; sleep 0.05; done; "
                          "done")
        .arg(title).arg(except).arg(keys);
}

// Presses Enter in the newest window titled `title` other than `except`
// (a message box shares the main window's title).
inline QString AnswerWindow(const QString& title, WId except)
{
    return KeysInWindow(title, except, QStringLiteral("xdotool key Return"));
}

// Runs `steps` inside the event loop of the next modal window, once it shows.
inline void WhenModal(std::function<void(QWidget*)> steps)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, steps] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        QVERIFY(QTest::qWaitForWindowExposed(modal));
        steps(modal);
    });
    poll->start(20);
}

// Another program's window (xmessage), which takes the keyboard focus.
class OtherProgram {
public:
    OtherProgram()
    {
        process_.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("CuemintOtherProgram"),
                                                    QStringLiteral("-geometry"), QStringLiteral("+900+700"),
                                                    QStringLiteral("another program")});
        window_ = Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                  QStringLiteral("--name"), QStringLiteral("CuemintOtherProgram")})
                      .section(QLatin1Char('\n'), 0, 0);
    }
    ~OtherProgram()
    {
        process_.kill();
        process_.waitForFinished();
    }
    bool isRunning() const { return !window_.isEmpty(); }
    void takeFocus() const { Focus(window_.toULongLong()); }

private:
    QProcess process_;
    QString window_;
};

} // namespace Desktop
